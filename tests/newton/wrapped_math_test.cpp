// The C library's functions as the library calls them where it carries its own Bullet: linked
// with the same wrapping (newton/CMakeLists.txt), every call lands on the correctly rounded
// functions, and none of those calls back into the C library under a wrapped name, which
// would send it round again without end.
#include <gtest/gtest.h>

#include <cmath>

#include "newton/rounded_math.h"

namespace {

TEST(WrappedMath, SquareRootOfANegativeNumberOrNaNIsNaN) {
  volatile double minusOne = -1, notANumber = NAN;
  EXPECT_TRUE(std::isnan(std::sqrt(minusOne)));
  EXPECT_TRUE(std::isnan(std::sqrt(notANumber)));
  volatile double four = 4;
  EXPECT_EQ(std::sqrt(four), 2);
}

// Arguments near a halfway point between two doubles, where some C library rounds the other way.
TEST(WrappedMath, CallsGetTheCorrectlyRoundedResults) {
  volatile double angle = 0x1.01533865ac8edp-16, base = 0.9, exponent = 1.0 / 480;
  EXPECT_EQ(std::sin(angle), *newton::RoundedSin(angle));
  EXPECT_EQ(std::cos(angle), *newton::RoundedCos(angle));
  EXPECT_EQ(std::pow(base, exponent), *newton::RoundedPow(base, exponent));
  double sine, cosine;
  sincos(angle, &sine, &cosine);
  EXPECT_EQ(sine, *newton::RoundedSin(angle));
  EXPECT_EQ(cosine, *newton::RoundedCos(angle));
}

}  // namespace
