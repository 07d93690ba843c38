// The C library's functions as the library calls them where it carries its own Bullet: linked
// with the same wrapping (newton/CMakeLists.txt), every call lands on the correctly rounded
// functions, and none of those calls back into the C library under a wrapped name, which
// would send it round again without end.
//
// Every argument below is one that each target's own C library rounds the wrong way: glibc on
// x86-64 (its FMA variants and its plain ones) and on arm64, MinGW-w64 under Wine and
// Emscripten's under node, all found by comparing each of them with the rounded functions over
// millions of arguments. Each expected value is the true result rounded to the nearest double,
// worked out at 700 bits. Without the wrapping, this test fails on every target.
#include <gtest/gtest.h>

#include <cmath>

#ifdef _WIN32
extern "C" void sincos(double x, double* sine, double* cosine);
#endif

namespace {

TEST(WrappedMath, SquareRootOfANegativeNumberOrNaNIsNaN) {
  volatile double minusOne = -1, notANumber = NAN;
  EXPECT_TRUE(std::isnan(std::sqrt(minusOne)));
  EXPECT_TRUE(std::isnan(std::sqrt(notANumber)));
  volatile double four = 4;
  EXPECT_EQ(std::sqrt(four), 2);
}

struct Angle {
  double x, sine, cosine;
};

// Each angle's sine, its cosine or both are rounded the wrong way by every C library.
constexpr Angle kAngles[] = {
    {0x1.2f226b0556ef7p+0, 0x1.da3295363df4bp-1, 0x1.8229f7b0aae99p-2},
    {-0x1.b8b8ef63737p-2, -0x1.ab3dcef345a6bp-2, 0x1.d14e7a408040ap-1},
    {0x1.57c6e0f3f1608p-3, 0x1.562a2abad82a3p-3, 0x1.f8cdbad1a26cdp-1},
    {0x1.027bc4a095bd6p+0, 0x1.b17f1925757p-1, 0x1.10713a3ca3e97p-1},
    {0x1.e10025a614526p-6, 0x1.e0ee75a4ded11p-6, 0x1.ffc784f106ff7p-1},
    {-0x1.02ab12da056e2p+1, -0x1.cd0495a65d6bap-1, -0x1.bd73459298affp-2},
    // One of the two that parted a replay over glibc from one with the rounded cosine.
    {0x1.051ac4688b48ap-9, 0x1.051ab91740dccp-9, 0x1.ffffbd6c1b9efp-1},
};

TEST(WrappedMath, SineAndCosineAreTheNearestDoubles) {
  for (const Angle& a : kAngles) {
    volatile double x = a.x;
    const double sine = std::sin(x), cosine = std::cos(x);
    EXPECT_EQ(sine, a.sine) << std::hexfloat << "sin " << a.x << " = " << sine << ", not " << a.sine;
    EXPECT_EQ(cosine, a.cosine) << std::hexfloat << "cos " << a.x << " = " << cosine << ", not " << a.cosine;
  }
}

// The compiler merges sin and cos of one angle into this.
TEST(WrappedMath, SincosGivesTheNearestDoubles) {
  for (const Angle& a : kAngles) {
    volatile double x = a.x;
    double sine, cosine;
    sincos(x, &sine, &cosine);
    EXPECT_EQ(sine, a.sine) << std::hexfloat << "sincos " << a.x << ": sine " << sine << ", not " << a.sine;
    EXPECT_EQ(cosine, a.cosine) << std::hexfloat << "sincos " << a.x << ": cosine " << cosine << ", not " << a.cosine;
  }
}

TEST(WrappedMath, PowerIsTheNearestDouble) {
  struct Power {
    double x, y, expected;
  };
  // The first two as Bullet's damping raises a share of velocity kept to a short step.
  constexpr Power kPowers[] = {
      {0x1.25753bfbbe443p-4, 0x1.e21f2219952d8p-7, 0x1.ec85c4764798fp-1},
      {0x1.50e66f4f62692p-1, 0x1.2843d57bde144p-7, 0x1.fe10f1cff6997p-1},
      {0x1.05f8dc67edfefp-7, -0x1.1a2ee92da75dep+3, 0x1.59e62cead2a4cp+61},
  };
  for (const Power& p : kPowers) {
    volatile double x = p.x, y = p.y;
    const double power = std::pow(x, y);
    EXPECT_EQ(power, p.expected) << std::hexfloat << p.x << " ^ " << p.y << " = " << power << ", not " << p.expected;
  }
}

}  // namespace
