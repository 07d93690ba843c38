// The correctly rounded functions Newton.dll steps Bullet with. Each expected value is the
// true result rounded to the nearest double, worked out at 300 bits. The cases near a
// halfway point are ones the demo's scenes met, where MinGW-w64's C run-time rounds the
// other way.
#include "newton/rounded_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// One row for a function of a single double. The function returns an optional because sine and
// cosine decline arguments outside the range they cover. Inputs and results are mostly hexadecimal
// literals, which name one double exactly. The name becomes part of the test's name, where
// GoogleTest takes only letters, digits and underscores and wants no duplicates within a suite,
// hence spellings such as sin_5_5 and sin_minus_2_5.
struct OneArgumentCase {
  const char* name;
  std::optional<double> (*function)(double);
  double x;
  double expected;
};

class OneArgument : public testing::TestWithParam<OneArgumentCase> {};

// The result is compared exactly, so a value one ulp off fails; a tolerance would hide the very
// thing under test. Equality treats 0 and -0 as the same and never accepts NaN, so rows whose
// answer is a signed zero or NaN do not belong in this table. They are checked at the end of the
// file, or through Identical for the arc functions.
TEST_P(OneArgument, GivesTheNearestDouble) {
  const std::optional<double> result = GetParam().function(GetParam().x);
  // An empty optional must stop the test here, since reading its value on the next line would be
  // undefined.
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, GetParam().expected) << std::hexfloat << *result << " for " << GetParam().x;
}

// RoundedSqrt returns a plain double, as it answers every argument, with NaN for a negative one.
// This adapter wraps it in an optional so that it fits the function pointer in the table.
std::optional<double> Sqrt(double x) { return newton::RoundedSqrt(x); }

// For cos_tiny_angle_near_halfway, x is about 1.8708 * 2^-26, so x^2/2 is close to 3.5 * 2^-53.
// Doubles just below 1 are 2^-53 apart, and the true cosine falls on the side of 3 steps:
// 0x1.ffffffffffffdp-1. For sin_1000, 1000 is 318 half turns plus about 0.9735; 318 is even, so
// the sign stays and the result is about 0.827. The cosine of the double nearest pi/2 is what that
// double lacks of the true pi/2, about 6.1e-17, so a reduction that knew pi only to double
// precision would get 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneArgument,
    testing::Values(
        // Rounded to 64 bits first, as the x87 unit does, these end an ulp off.
        OneArgumentCase{"sqrt_near_halfway_up", Sqrt, 0x1.57171a2302b86p+1, 0x1.a31ee98f1b21dp+0},
        OneArgumentCase{"sqrt_near_halfway_up_again", Sqrt, 0x1.0b9ff4264ee35p+0, 0x1.05bf7531272e9p+0},
        OneArgumentCase{"sqrt_near_halfway_down", Sqrt, 0x1.b953db500f21p+1, 0x1.db5a29bbc154bp+0},
        OneArgumentCase{"sqrt_exact", Sqrt, 6.25, 2.5},
        OneArgumentCase{"sin_tiny_angle_near_halfway", newton::RoundedSin, 0x1.01533865ac8edp-16,
                        0x1.015338658139bp-16},
        OneArgumentCase{"sin_small_angle_near_halfway", newton::RoundedSin, 0x1.31961bbe9eee9p-9, 0x1.31960999ff273p-9},
        OneArgumentCase{"sin_near_halfway_rounding_up", newton::RoundedSin, 0x1.b5a9e68658348p-11,
                        0x1.b5a9e33189d7bp-11},
        OneArgumentCase{"cos_near_halfway", newton::RoundedCos, 0x1.2e7d16fa3d80ep-10, 0x1.ffffe9a94a343p-1},
        OneArgumentCase{"cos_near_halfway_again", newton::RoundedCos, 0x1.98e67b23ad2a6p-10, 0x1.ffffd72e090abp-1},
        OneArgumentCase{"cos_tiny_angle_near_halfway", newton::RoundedCos, 0x1.deecf05027d46p-26, 0x1.ffffffffffffdp-1},
        // Every quadrant, and arguments reduced by many half turns.
        OneArgumentCase{"sin_1", newton::RoundedSin, 1, 0x1.aed548f090ceep-1},
        OneArgumentCase{"cos_1", newton::RoundedCos, 1, 0x1.14a280fb5068cp-1},
        OneArgumentCase{"sin_2", newton::RoundedSin, 2, 0x1.d18f6ead1b446p-1},
        OneArgumentCase{"cos_2", newton::RoundedCos, 2, -0x1.aa22657537205p-2},
        OneArgumentCase{"sin_3", newton::RoundedSin, 3, 0x1.210386db6d55bp-3},
        OneArgumentCase{"cos_3", newton::RoundedCos, 3, -0x1.fae04be85e5d2p-1},
        OneArgumentCase{"sin_4", newton::RoundedSin, 4, -0x1.837b9dddc1eaep-1},
        OneArgumentCase{"cos_4", newton::RoundedCos, 4, -0x1.4eaa606db24c1p-1},
        OneArgumentCase{"sin_5_5", newton::RoundedSin, 5.5, -0x1.693c94e0ab057p-1},
        OneArgumentCase{"cos_5_5", newton::RoundedCos, 5.5, 0x1.6ad6c3c07d448p-1},
        OneArgumentCase{"sin_minus_2_5", newton::RoundedSin, -2.5, -0x1.326af0dcfcab1p-1},
        OneArgumentCase{"cos_minus_2_5", newton::RoundedCos, -2.5, -0x1.9a2f7ef858b7dp-1},
        OneArgumentCase{"sin_1000", newton::RoundedSin, 1000, 0x1.a75cc150a206bp-1},
        OneArgumentCase{"cos_123456_789", newton::RoundedCos, 123456.789, 0x1.a74d27c41b22ap-5},
        OneArgumentCase{"cos_nearest_double_to_half_pi", newton::RoundedCos, 0x1.921fb54442d18p+0,
                        0x1.1a62633145c07p-54},
        OneArgumentCase{"sin_largest_covered", newton::RoundedSin, 0x1p19, 0x1.57481ec90fde3p-3},
        OneArgumentCase{"cos_largest_covered", newton::RoundedCos, 0x1p19, 0x1.f8c1986ca67fap-1}),
    [](const testing::TestParamInfo<OneArgumentCase>& info) { return info.param.name; });

// One row for a power, x raised to y. The expected value belongs to the doubles x and y as they
// are stored, not to the decimal text: 1 - 0.95 is slightly more than 0.05, and 1.0 / 3 is not
// quite a third, so cube_root_of_seven is 7 raised to that double.
struct PowCase {
  const char* name;
  double x, y, expected;
};

class Power : public testing::TestWithParam<PowCase> {};

// This runs both power tables. In the halfway table, 134217727 squared is 2^54 - 2^28 + 1. Doubles
// between 2^53 and 2^54 are 2 apart, so this odd number lies exactly between two of them and goes
// to the even one, 2^54 - 2^28. In the same way 81^8.5 is 9^17, also odd and in that range. For a
// square just above halfway, 1.25 + 2^-52 squared is 1.5625 plus 2.5 ulps plus 2^-104, and that
// last sliver decides for 3 ulps.
TEST_P(Power, GivesTheNearestDouble) {
  const std::optional<double> result = newton::RoundedPow(GetParam().x, GetParam().y);
  // Every row must be within the range that RoundedPow covers; a base of 1 or an exponent of 0
  // would stop here, as DeclinesWhatItDoesNotCover shows.
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, GetParam().expected) << std::hexfloat << *result;
}

// The first six are Bullet's damping over a substep, the share of velocity kept per second
// raised to the substep's length, where MinGW-w64 rounds the other way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Power,
    testing::Values(PowCase{"linear_damping_over_79th_of_15ms", 1 - 0.1, 0x1.8e31833d91d2ap-13, 0x1.fffd60beb24cep-1},
                    PowCase{"angular_damping_over_79th_of_15ms", 1 - 0.95, 0x1.8e31833d91d2ap-13, 0x1.ffb5775567d83p-1},
                    PowCase{"linear_damping_over_165th_of_15ms", 1 - 0.1, 0x1.7d4ce4129e413p-14, 0x1.fffebe9c09b15p-1},
                    PowCase{"angular_damping_over_165th_of_15ms", 1 - 0.95, 0x1.7d4ce4129e413p-14,
                            0x1.ffdc4f0dd281ap-1},
                    PowCase{"linear_damping_over_72nd_of_250ms", 1 - 0.1, 0x1.c71c71c71c71cp-9, 0x1.ffd00edaf69b6p-1},
                    PowCase{"angular_damping_over_72nd_of_250ms", 1 - 0.95, 0x1.c71c71c71c71cp-9, 0x1.fab3ace24150dp-1},
                    PowCase{"exact_power_of_two", 2, 10, 1024}, PowCase{"exact_square_root", 4, 0.5, 2},
                    PowCase{"exact_negative_power", 0.25, -0.5, 2}, PowCase{"ten_to_minus_two", 10, -2, 0.01},
                    PowCase{"cube_root_of_seven", 7, 1.0 / 3, 0x1.e9b5dba58189dp+0},
                    PowCase{"large_result", 1.5, 300, 0x1.6739ffe90b4bbp+175},
                    PowCase{"tiny_base", 1e-300, 0.5, 0x1.a2fe76a3f9475p-499},
                    PowCase{"result_near_the_smallest_normal", 1e300, -1.02, 0x1.6789e3750f743p-1017}),
    [](const testing::TestParamInfo<PowCase>& info) { return info.param.name; });

// Powers exactly halfway between two doubles, which go to the even one, and powers a hair
// off halfway, nearer than the fast path can tell apart: 2^-52 of an ulp above, or 7 and 15
// of those below. Each expected value is the exact power, rounded.
INSTANTIATE_TEST_SUITE_P(
    NearHalfway, Power,
    testing::Values(PowCase{"square_halfway_to_even_below", 134217727, 2, 0x1.ffffff8p+53},
                    PowCase{"another_square_halfway_to_even_below", 134217725, 2, 0x1.fffffe8000004p+53},
                    PowCase{"square_halfway_scaled_far_up", 0x1.ffffff4p+326, 2, 0x1.fffffe8000004p+653},
                    PowCase{"cube_halfway_to_even_below", 262141, 3, 0x1.fffb80035fff2p+53},
                    PowCase{"cube_halfway_to_even_above", 262143, 3, 0x1.fffe80006p+53},
                    PowCase{"three_halves_halfway_scaled_down", 0x1.ffff00002p-25, 1.5, 0x1.fffe80006p-37},
                    PowCase{"five_halves_halfway_to_even_above", 1779.0 * 1779, 2.5, 0x1.fa7137c049452p+53},
                    PowCase{"five_halves_halfway_to_even_below", 1781.0 * 1781, 2.5, 0x1.fd4ba25189ef2p+53},
                    PowCase{"seventeen_halves_halfway", 81, 8.5, 0x1.d9fe779881944p+53},
                    PowCase{"thirty_second_root_halfway", 0x1.a553f8878fa04p+50, 34.0 / 32, 0x1.d9fe779881944p+53},
                    PowCase{"square_just_above_halfway", 0x1.4000000000001p+0, 2, 0x1.9000000000003p+0},
                    PowCase{"square_just_above_halfway_below_one_and_a_quarter", 0x1.3ffffffffffffp+0, 2,
                            0x1.8fffffffffffep+0},
                    PowCase{"square_just_above_halfway_past_two", 0x1.8000000000001p+0, 2, 0x1.2000000000002p+1},
                    PowCase{"square_just_below_halfway", 0x1.0bb639c98c0b5p+0, 2, 0x1.17f59e40a1be1p+0},
                    PowCase{"square_further_below_halfway", 0x1.695807dee44d9p+0, 2, 0x1.fe096478095dap+0}),
    [](const testing::TestParamInfo<PowCase>& info) { return info.param.name; });

// NaN serves both as an argument and as an expected result. As a result it works only through
// Identical, because NaN compares unequal to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The arc functions' expected values are worked out at 700 bits (Python's mpmath), and a
// subnormal quotient's by exact rational division.
constexpr double kPi = 0x1.921fb54442d18p+1;
// Half and quarter pi have the same digits as kPi, since halving a double changes only its
// exponent.
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Three quarters of pi needs digits of its own. Multiplying a rounded constant by 3 would round a
// second time and could miss the nearest double.
constexpr double kThreeQuartersPi = 0x1.2d97c7f3321d2p+1;

// The same double, down to a zero's sign, or both NaN.
bool Identical(double a, double b) {
  // Plain equality fails both ways: it takes 0.0 and -0.0 for equal, and NaN for different from
  // NaN. Identical(0.0, -0.0) passes the == but fails on the sign bits, so it is false. If only
  // one side is NaN the answer is false as well, through isnan(b) when it is a and through a == b
  // when it is b. The sign of a NaN is ignored.
  return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

// The function returns a plain double, unlike in OneArgumentCase: arcsine and arccosine answer
// every argument, and those outside -1 to 1 give NaN.
struct ArcCase {
  const char* name;
  double (*function)(double);
  double x, expected;
};

class Arc : public testing::TestWithParam<ArcCase> {};

// This runs three tables of arc cases. In the halfway one, acos_below_half_pi has x of about
// 1.72e-16. The true pi/2 is about 0.61e-16 above kHalfPi, so the result lies about 1.11e-16 below
// kHalfPi, half the spacing of doubles there, and the correct rounding is back to kHalfPi.
TEST_P(Arc, GivesTheNearestDouble) {
  const double result = GetParam().function(GetParam().x);
  // EXPECT_TRUE alone would report only that the comparison was false, so the message prints the
  // value, the argument and the expected result, in hexadecimal to show a difference in the last
  // bit.
  EXPECT_TRUE(Identical(result, GetParam().expected))
      << std::hexfloat << result << " for " << GetParam().x << ", not " << GetParam().expected;
}

// Near the ends the curve is steep: asin_below_one is 2^-53 short of 1, yet its result is 2^-26
// short of pi/2, and acos of the same argument is 2^-26. asin_diagonal ends one ulp above a
// quarter of pi because its argument, the double nearest to the root of 1/2, is slightly above the
// true root. asin_least_not_tiny lies just above 2^-26, where x^3/6 is about a sixth of an ulp, so
// the result is still x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arc,
    testing::Values(ArcCase{"asin_half", newton::RoundedAsin, 0.5, 0x1.0c152382d7366p-1},
                    ArcCase{"asin_minus_half", newton::RoundedAsin, -0.5, -0x1.0c152382d7366p-1},
                    ArcCase{"asin_below_one", newton::RoundedAsin, 0x1.fffffffffffffp-1, 0x1.921fb50442d18p+0},
                    ArcCase{"asin_above_minus_one", newton::RoundedAsin, -0x1.fffffffffffffp-1, -0x1.921fb50442d18p+0},
                    ArcCase{"asin_diagonal", newton::RoundedAsin, 0x1.6a09e667f3bcdp-1, 0x1.921fb54442d19p-1},
                    ArcCase{"asin_small", newton::RoundedAsin, 1e-5, 0x1.4f8b588e4e940p-17},
                    ArcCase{"asin_least_not_tiny", newton::RoundedAsin, 0x1.0000000000001p-26, 0x1.0000000000001p-26},
                    ArcCase{"acos_half", newton::RoundedAcos, 0.5, 0x1.0c152382d7366p+0},
                    ArcCase{"acos_minus_half", newton::RoundedAcos, -0.5, 0x1.0c152382d7366p+1},
                    ArcCase{"acos_below_one", newton::RoundedAcos, 0x1.fffffffffffffp-1, 0x1p-26},
                    ArcCase{"acos_above_minus_one", newton::RoundedAcos, -0x1.fffffffffffffp-1, 0x1.921fb52442d18p+1},
                    ArcCase{"acos_0_3", newton::RoundedAcos, 0.3, 0x1.441f5ecbeef59p+0},
                    ArcCase{"acos_tiny", newton::RoundedAcos, 1e-20, kHalfPi},
                    ArcCase{"acos_least_negative_subnormal", newton::RoundedAcos, -0x1p-1074, kHalfPi}),
    [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

// These are the edges of the domain. Arcsine is odd and must keep the sign of a zero, while
// arccosine gives pi/2 for either zero and a positive zero at 1. One ulp past 1 or -1 is already
// NaN. asin_largest_tiny is the last double below 2^-26 and pairs with asin_least_not_tiny above,
// so both sides of that boundary are covered.
INSTANTIATE_TEST_SUITE_P(
    SpecialCases, Arc,
    testing::Values(ArcCase{"asin_zero", newton::RoundedAsin, 0.0, 0.0},
                    ArcCase{"asin_minus_zero", newton::RoundedAsin, -0.0, -0.0},
                    ArcCase{"asin_one", newton::RoundedAsin, 1, kHalfPi},
                    ArcCase{"asin_minus_one", newton::RoundedAsin, -1, -kHalfPi},
                    ArcCase{"asin_tiny", newton::RoundedAsin, -1e-300, -1e-300},
                    ArcCase{"asin_subnormal", newton::RoundedAsin, 0x1p-1074, 0x1p-1074},
                    ArcCase{"asin_largest_tiny", newton::RoundedAsin, 0x1.fffffffffffffp-27, 0x1.fffffffffffffp-27},
                    ArcCase{"asin_past_one", newton::RoundedAsin, 0x1.0000000000001p+0, kNaN},
                    ArcCase{"asin_infinity", newton::RoundedAsin, -kInfinity, kNaN},
                    ArcCase{"asin_nan", newton::RoundedAsin, kNaN, kNaN},
                    ArcCase{"acos_one", newton::RoundedAcos, 1, 0.0},
                    ArcCase{"acos_minus_one", newton::RoundedAcos, -1, kPi},
                    ArcCase{"acos_zero", newton::RoundedAcos, 0.0, kHalfPi},
                    ArcCase{"acos_minus_zero", newton::RoundedAcos, -0.0, kHalfPi},
                    ArcCase{"acos_past_minus_one", newton::RoundedAcos, -0x1.0000000000001p+0, kNaN},
                    ArcCase{"acos_infinity", newton::RoundedAcos, kInfinity, kNaN},
                    ArcCase{"acos_nan", newton::RoundedAcos, kNaN, kNaN}),
    [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

// Results within 2^-100 or so of their size from a point halfway between two doubles, nearer
// than the fast path can tell apart: asin x = x + x^3/6 + ... where x^3/6 is near an odd
// number of half ulps, and acos x = pi/2 - x near the halfway points either side of pi/2.
INSTANTIATE_TEST_SUITE_P(
    NearHalfway, Arc,
    testing::Values(ArcCase{"asin_half_an_ulp_past", newton::RoundedAsin, 0x1.7137449123ef6p-26, 0x1.7137449123ef7p-26},
                    ArcCase{"asin_just_under_half_an_ulp_past", newton::RoundedAsin, 0x1.7137449123ef5p-26,
                            0x1.7137449123ef5p-26},
                    ArcCase{"asin_three_halves_ulps_past", newton::RoundedAsin, -0x1.4f747439b3489p-25,
                            -0x1.4f747439b348ap-25},
                    ArcCase{"asin_seven_halves_ulps_past", newton::RoundedAsin, 0x1.bcee70ebe7ec7p-25,
                            0x1.bcee70ebe7ecbp-25},
                    ArcCase{"acos_below_half_pi", newton::RoundedAcos, 0x1.8d313198a2e03p-53, kHalfPi},
                    ArcCase{"acos_above_half_pi", newton::RoundedAcos, -0x1.cb3b399d747f2p-55, kHalfPi}),
    [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

// The order is y, then x, as in std::atan2. Both are doubles, so swapping them would still build
// and quietly test another angle: 1, 2 gives about 0.464, where 2, 1 gives about 1.107.
struct Atan2Case {
  const char* name;
  double y, x, expected;
};

class Atan2 : public testing::TestWithParam<Atan2Case> {};

// This runs four tables of angles. In the one with tiny quotients, 0x3p-1074 over 2 is 1.5 times
// the least subnormal. The arctangent of a positive number is a little less than the number, so
// the true angle is just under halfway and rounds to 1, although rounding the quotient itself
// would give the even 2. Dividing first and taking the angle afterwards would therefore be wrong
// here.
TEST_P(Atan2, GivesTheNearestDouble) {
  const double result = newton::RoundedAtan2(GetParam().y, GetParam().x);
  // Identical is needed because several expected angles are signed zeros or NaN.
  EXPECT_TRUE(Identical(result, GetParam().expected))
      << std::hexfloat << result << " for " << GetParam().y << ", " << GetParam().x << ", not " << GetParam().expected;
}

// Every octant, and arguments far apart in size.
INSTANTIATE_TEST_SUITE_P(
    Cases, Atan2,
    testing::Values(Atan2Case{"first_octant", 1, 2, 0x1.dac670561bb4fp-2},
                    Atan2Case{"second_octant", 2, 1, 0x1.1b6e192ebbe44p+0},
                    Atan2Case{"diagonal", 0.5, 0.5, kQuarterPi},
                    Atan2Case{"steep_below", -1, 1e-3, -0x1.91de2c0e658bdp+0},
                    Atan2Case{"fourth_octant", 3, -4, 0x1.3fc176b7a8560p+1},
                    Atan2Case{"fifth_octant", -3, -4, -0x1.3fc176b7a8560p+1},
                    Atan2Case{"small", 1e-10, 3, 0x1.2533fe68fd3d2p-35},
                    Atan2Case{"huge_over_tiny", 1e300, 1e-300, kHalfPi},
                    Atan2Case{"tiny_behind_huge", 1e-300, -1e300, kPi},
                    Atan2Case{"tiny_over_huge", 1e-300, 1e300, 0.0},
                    Atan2Case{"subnormals", 0x1p-1074, 0x3p-1074, 0x1.4978fa3269ee1p-2},
                    Atan2Case{"largest_over_subnormal", -0x1.fffffffffffffp+1023, 0x1p-1074, -kHalfPi},
                    Atan2Case{"quotient_just_normal", 0x1p-600, 0x1.8p+400, 0x1.5555555555555p-1001},
                    Atan2Case{"quotient_subnormal", 1e-300, 1e10, 0x0.012688b70e62bp-1022}),
    [](const testing::TestParamInfo<Atan2Case>& info) { return info.param.name; });

// With y zero, the sign bit of x chooses between 0 and pi, even when x is itself a zero, and the
// sign of y carries over to the result. Two infinities count as equal in size, so they give the
// diagonals: pi/4 with x positive and three quarters of pi with x negative. A NaN in either place
// gives NaN, even beside an infinity.
INSTANTIATE_TEST_SUITE_P(
    SpecialCases, Atan2,
    testing::Values(Atan2Case{"zero_zero", 0.0, 0.0, 0.0}, Atan2Case{"minus_zero_zero", -0.0, 0.0, -0.0},
                    Atan2Case{"zero_minus_zero", 0.0, -0.0, kPi}, Atan2Case{"minus_zero_minus_zero", -0.0, -0.0, -kPi},
                    Atan2Case{"zero_over_negative", 0.0, -1, kPi}, Atan2Case{"minus_zero_over_negative", -0.0, -1, -kPi},
                    Atan2Case{"minus_zero_over_positive", -0.0, 1, -0.0},
                    Atan2Case{"positive_over_minus_zero", 1, -0.0, kHalfPi},
                    Atan2Case{"negative_over_zero", -1, 0.0, -kHalfPi},
                    Atan2Case{"over_infinity", -1, kInfinity, -0.0},
                    Atan2Case{"over_minus_infinity", -1, -kInfinity, -kPi},
                    Atan2Case{"infinity_over_negative", kInfinity, -1, kHalfPi},
                    Atan2Case{"minus_infinity_over_zero", -kInfinity, 0.0, -kHalfPi},
                    Atan2Case{"infinity_over_infinity", kInfinity, kInfinity, kQuarterPi},
                    Atan2Case{"infinity_over_minus_infinity", kInfinity, -kInfinity, kThreeQuartersPi},
                    Atan2Case{"minus_infinity_over_minus_infinity", -kInfinity, -kInfinity,
                              -kThreeQuartersPi},
                    Atan2Case{"nan_over_one", kNaN, 1, kNaN},
                    Atan2Case{"zero_over_nan", 0.0, kNaN, kNaN},
                    Atan2Case{"infinity_over_nan", kInfinity, kNaN, kNaN}),
    [](const testing::TestParamInfo<Atan2Case>& info) { return info.param.name; });

// atan t = t - t^3/3 + ... with t^3/3 near an odd number of half ulps; pi - t near the halfway
// point below pi; and quotients of two 53-bit integers whose angle lies within 2^-100 or so of
// a halfway point (continued fractions of the tangent of the halfway point). From the
// "misread_" ones on, within 2^-107 to 2^-112: the fast path's own sum rounds the wrong way.
INSTANTIATE_TEST_SUITE_P(
    NearHalfway, Atan2,
    testing::Values(Atan2Case{"tiny_tangent_under_half_an_ulp_off", 0x1.250bfe1b082f5p-26, 1, 0x1.250bfe1b082f5p-26},
                    Atan2Case{"tiny_tangent_half_an_ulp_off", 0x1.250bfe1b082f6p-26, 1, 0x1.250bfe1b082f5p-26},
                    Atan2Case{"tiny_tangent_five_halves_ulps_off", -0x1.3bacd6561ff60p-25, 1, -0x1.3bacd6561ff5dp-25},
                    Atan2Case{"tiny_tangent_behind", 0x1.8d313198a2e03p-52, -1, kPi},
                    Atan2Case{"quotient_first_octant", 0x1.7b79b440b0e5cp+50, 0x1.1556bdb169b90p+51, 0x1.3333333333333p-1},
                    Atan2Case{"quotient_first_octant_smaller", 0x1.8a68e74f21d3cp+50, 0x1.3ec14108afb80p+52,
                              0x1.3333333333333p-2},
                    Atan2Case{"quotient_second_octant", 0x1.ffa8fb1f7b834p+51, 0x1.8dd891a84b494p+50, 0x1.3333333333334p+0},
                    Atan2Case{"quotient_fourth_octant", -0x1.e180177e331b0p+49, -0x1.42479f7438124p+50,
                              -0x1.4000000000001p+1},
                    Atan2Case{"misread_first_octant", 0x1.a67b108a9999ep+51, 0x1.021b3b79aa1f5p+52, 0x1.5f2aec328336bp-1},
                    Atan2Case{"misread_small_angle", 0x1.67c4d6ceb08a0p+49, 0x1.a3a4f55dee0eap+51, 0x1.b067b80b84a89p-3},
                    Atan2Case{"misread_second_octant", 0x1.cf2d54c9bd09fp+52, 0x1.8bf572cdf659ep+51, 0x1.2ab782be5550dp+0},
                    Atan2Case{"misread_third_octant", 0x1.58e3f341d8578p+52, -0x1.14baff7c6d65ap+51, 0x1.f3cb8df2068afp+0},
                    Atan2Case{"misread_fourth_octant", 0x1.569ee3df03d28p+52, -0x1.b3cf06a197bcbp+52, 0x1.3cd7f4127e6a1p+1},
                    Atan2Case{"misread_fifth_octant", -0x1.b548d5b720700p+48, -0x1.021f35ba49085p+52,
                              -0x1.849f119a4ddf1p+1}),
    [](const testing::TestParamInfo<Atan2Case>& info) { return info.param.name; });

// A quotient below the normal range, exactly halfway between two subnormals: the true angle,
// a hair below the quotient, goes to the lower one whichever is even.
INSTANTIATE_TEST_SUITE_P(
    TinyQuotients, Atan2,
    testing::Values(Atan2Case{"halfway_above_the_least_subnormal", 0x3p-1074, 2, 0x1p-1074},
                    Atan2Case{"halfway_by_a_divisor_of_three", -0x9p-1074, 6, -0x1p-1074},
                    Atan2Case{"halfway_from_a_normal_numerator", 0x1.8p-1060, 0x1p14, 0x1p-1074},
                    Atan2Case{"halfway_below_an_even_subnormal", 0x5p-1074, 2, 0x2p-1074},
                    Atan2Case{"halfway_below_the_least_normal", 0x1.fffffffffffffp-1022, 2, 0x1.ffffffffffffep-1023}),
    [](const testing::TestParamInfo<Atan2Case>& info) { return info.param.name; });

// Outside their range the sine, cosine and power return an empty optional instead of a value that
// might not be the nearest double. Their callers must look before they read it.
TEST(RoundedMath, DeclinesWhatItDoesNotCover) {
  // The first value is the next double above 2^19. The tables above expect an answer at exactly
  // 2^19, so together they fix the limit as inclusive. -1e6 shows that it holds for negative
  // angles too.
  for (const double x : {0x1.0000000000001p19, -1e6, kInfinity, kNaN}) {
    EXPECT_FALSE(newton::RoundedSin(x).has_value()) << x;
    EXPECT_FALSE(newton::RoundedCos(x).has_value()) << x;
  }
  // Only the first entry of the list below names this type. A bare pair in braces has no type of
  // its own, so the loop takes the element type from that first entry.
  struct Arguments {
    double x, y;
  };
  // A negative base is declined even where the power is a plain number, as here with 4.
  for (const Arguments a : {Arguments{-2, 2},
                            {0, 3},
                            {1, 7},
                            {2, 0},
                            {kInfinity, 1},
                            {kNaN, 1},
                            {2, kNaN},
                            {2, kInfinity},
                            {2, 2000},
                            {2, -1100},
                            {1 + 0x1p-52, 0x1p961}})
    EXPECT_FALSE(newton::RoundedPow(a.x, a.y).has_value()) << a.x << " ^ " << a.y;
}

TEST(RoundedMath, KeepsTheSignOfZeroAndTinyAngles) {
  // The sign bit is read directly because -0.0 == 0.0 would hide a lost sign. The optional is read
  // without a check, so these arguments must stay within the covered range.
  EXPECT_TRUE(std::signbit(*newton::RoundedSin(-0.0)));
  EXPECT_FALSE(std::signbit(*newton::RoundedSin(0.0)));
  EXPECT_EQ(*newton::RoundedCos(-0.0), 1);
  // The next term of the series, x^3/6, would be around 1e-901, so the nearest double to the sine
  // is the angle itself.
  EXPECT_EQ(*newton::RoundedSin(1e-300), 1e-300);
  // The least subnormal has a single significant bit, so any scaling that lost it would return
  // zero.
  EXPECT_EQ(*newton::RoundedSin(-0x1p-1074), -0x1p-1074);
  // The square root has no optional to leave empty, so a negative argument shows up as NaN. -0.0
  // is not negative in this sense and comes back with its sign, as IEEE 754 requires.
  EXPECT_TRUE(std::isnan(newton::RoundedSqrt(-1)));
  EXPECT_TRUE(std::signbit(newton::RoundedSqrt(-0.0)));
}

}  // namespace
