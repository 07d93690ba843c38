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

// Each argument's arc sine, its arc cosine or both are rounded the wrong way by every C library.
TEST(WrappedMath, ArcSineAndArcCosineAreTheNearestDoubles) {
  struct Arc {
    double x, asin, acos;
  };
  constexpr Arc kArcs[] = {
      {-0x1.3a5f91cc61dbbp-1, -0x1.527fd62cbd1f9p-1, 0x1.1dafd02d50b0bp+1},
      {-0x1.6b619ca19a036p-1, -0x1.9406b21f279d9p-1, 0x1.2e118729eb503p+1},
      {-0x1.25d1aa4f04c27p-3, -0x1.26d61d2460552p-3, 0x1.b6fa78e8cedc3p+0},
      {0x1.3909a5d7804e8p-2, 0x1.3e21713eeaffdp-2, 0x1.429758f488119p+0},
      {-0x1.e84b5cba5dc14p-1, -0x1.43eb2cd16a6e9p+0, 0x1.6b05710ad6a01p+1},
      {0x1.157ac25d0c766p-1, 0x1.2540933cce70dp-1, 0x1.fefed74bb7323p-1},
  };
  for (const Arc& a : kArcs) {
    volatile double x = a.x;
    const double arcSine = std::asin(x), arcCosine = std::acos(x);
    EXPECT_EQ(arcSine, a.asin) << std::hexfloat << "asin " << a.x << " = " << arcSine << ", not " << a.asin;
    EXPECT_EQ(arcCosine, a.acos) << std::hexfloat << "acos " << a.x << " = " << arcCosine << ", not " << a.acos;
  }
}

// Every C library rounds each of these the wrong way; Bullet's box-box contact clips with it.
TEST(WrappedMath, TwoArgumentArcTangentIsTheNearestDouble) {
  struct Point {
    double y, x, expected;
  };
  constexpr Point kPoints[] = {
      {-0x1.46fe6a4ac9c8p+2, -0x1.ef9ca2c665947p+2, -0x1.4778cf088ca59p+1},
      {-0x1.5532d912ca8a4p-4, -0x1.19179b212bdb4p-6, -0x1.c61f5240a4df3p+0},
      {-0x1.b2dd26704838p-6, 0x1.cae9600e47e24p-4, -0x1.dc6357ad2f39fp-3},
      {-0x1.b4a95f489d342p-1, 0x1.542d24ac1805p+1, -0x1.3dfab19fb0cf7p-2},
      {-0x1.53f3c779e6eacp+1, -0x1.44527713f403ep+1, -0x1.2a94e77de3da1p+1},
  };
  for (const Point& a : kPoints) {
    volatile double y = a.y, x = a.x;
    const double angle = std::atan2(y, x);
    EXPECT_EQ(angle, a.expected) << std::hexfloat << "atan2 " << a.y << ", " << a.x << " = " << angle << ", not "
                                 << a.expected;
  }
}

}  // namespace
