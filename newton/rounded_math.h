// Square root, sine, cosine, power, arc sine, arc cosine and the two-argument arc tangent,
// correctly rounded: the double nearest the true value.
// Every build of the library steps Bullet with these, whatever the target's C library gives:
// glibc's sine and cosine are off by an ulp on rare arguments near a halfway point between two
// doubles, MinGW-w64's C run-time (extended-precision x87 code, rounded twice) and Emscripten's
// more often. Sine, cosine and power return nothing outside the arguments they cover; the
// caller then asks the C library. A fast path in double-double arithmetic settles nearly every argument; where its
// result lies too near a point halfway between two doubles for its error, a slow one decides:
// an exact power halfway between two doubles is found as such and goes to the even one, and
// every other result is worked out to 340 bits. No double argument is known whose true result
// lies that near a halfway point.
#pragma once

#include <optional>

namespace newton {

// Every argument: the processor's square root is correctly rounded.
double RoundedSqrt(double x);
// |x| up to 2^19.
std::optional<double> RoundedSin(double x);
std::optional<double> RoundedCos(double x);
// x positive and finite but not 1, y finite and not 0, and a result in the normal range.
std::optional<double> RoundedPow(double x, double y);
// Every argument, with the C library's results for signed zeros, infinities and NaN: NaN
// where |x| > 1, atan2 of a zero or an infinity by its quadrant, asin of a tiny x is x.
double RoundedAtan2(double y, double x);
double RoundedAsin(double x);
double RoundedAcos(double x);

}  // namespace newton
