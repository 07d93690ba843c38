// The correctly rounded functions Newton.dll steps Bullet with. Each expected value is the
// true result rounded to the nearest double, worked out at 300 bits. The cases near a
// halfway point are ones the demo's scenes met, where MinGW-w64's C run-time rounds the
// other way.
#include "newton/rounded_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

struct OneArgumentCase {
  const char* name;
  std::optional<double> (*function)(double);
  double x;
  double expected;
};

class OneArgument : public testing::TestWithParam<OneArgumentCase> {};

TEST_P(OneArgument, GivesTheNearestDouble) {
  const std::optional<double> result = GetParam().function(GetParam().x);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, GetParam().expected) << std::hexfloat << *result << " for " << GetParam().x;
}

std::optional<double> Sqrt(double x) { return newton::RoundedSqrt(x); }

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

struct PowCase {
  const char* name;
  double x, y, expected;
};

class Power : public testing::TestWithParam<PowCase> {};

TEST_P(Power, GivesTheNearestDouble) {
  const std::optional<double> result = newton::RoundedPow(GetParam().x, GetParam().y);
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

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(RoundedMath, DeclinesWhatItDoesNotCover) {
  for (const double x : {0x1.0000000000001p19, -1e6, kInfinity, kNaN}) {
    EXPECT_FALSE(newton::RoundedSin(x).has_value()) << x;
    EXPECT_FALSE(newton::RoundedCos(x).has_value()) << x;
  }
  struct Arguments {
    double x, y;
  };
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
  EXPECT_TRUE(std::signbit(*newton::RoundedSin(-0.0)));
  EXPECT_FALSE(std::signbit(*newton::RoundedSin(0.0)));
  EXPECT_EQ(*newton::RoundedCos(-0.0), 1);
  EXPECT_EQ(*newton::RoundedSin(1e-300), 1e-300);
  EXPECT_EQ(*newton::RoundedSin(-0x1p-1074), -0x1p-1074);
  EXPECT_TRUE(std::isnan(newton::RoundedSqrt(-1)));
  EXPECT_TRUE(std::signbit(newton::RoundedSqrt(-0.0)));
}

}  // namespace
