// Square root, sine, cosine and power, correctly rounded: the double nearest the true value.
// glibc's functions give that result all but always, so Newton.dll and the browser's modules
// use these where MinGW-w64's C run-time (extended-precision x87 code, rounded twice) or
// Emscripten's would step Bullet differently from libNewton.so. Each returns nothing outside
// the arguments it covers; the caller then asks
// the C library.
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

}  // namespace newton
