// Updates: each advances the world by exactly its own step, in equal substeps short enough
// that no body moves far in one, and the motion they show is even from frame to frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/physics/pace_probe.h"
#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

struct PaceCase : TableCase {
  std::vector<PhysicsReal> steps;
};

class EvenPace : public testing::TestWithParam<PaceCase> {};

TEST_P(EvenPace, MotionPerSecondMatchesFromOneUpdateToTheNext) {
  // Damping alone changes the rate by about 1% over 0.1 s; a remainder carried from one
  // update to the next would halve it.
  EXPECT_GE(WorstPaceRatio(GetParam().steps, 60), 0.98);
}

// The frame steps reach the library as floats widened to doubles.
INSTANTIATE_TEST_SUITE_P(
    Steps, EvenPace,
    testing::Values(PaceCase{"frames_of_15ms", {PhysicsReal(0.015f)}},
                    PaceCase{"whole_millisecond_mix", {PhysicsReal(0.015f), PhysicsReal(0.015f), PhysicsReal(0.016f)}},
                    PaceCase{"frames_of_33ms", {PhysicsReal(0.033f)}}, PaceCase{"frames_of_100ms", {PhysicsReal(0.1f)}},
                    PaceCase{"steps_shorter_than_a_substep", {0.004, 0.001, 0.0125, 1.0 / 70}}),
    CaseName);

TEST(UpdateLength, AStepBeyondAQuarterSecondAdvancesAQuarterSecond) {
  WorldHandle world = MakeWorld();
  PhysicsBody* cube = LaunchCube(world.get(), 5);
  Vec3 before = CentreOf(cube);
  NewtonUpdate(world.get(), 0.1);
  const PhysicsReal perSecond = Length(CentreOf(cube) - before) / 0.1;
  before = CentreOf(cube);
  NewtonUpdate(world.get(), 10);
  EXPECT_NEAR(Length(CentreOf(cube) - before), 0.25 * perSecond, 0.02 * 0.25 * perSecond);
}

struct TotalCase : TableCase {
  std::vector<PhysicsReal> steps;  // repeated in turn
  int32_t updates;
};

class TotalTime : public testing::TestWithParam<TotalCase> {};

// With no force, only damping acts: the velocity after t seconds is v * 0.9^t, whatever
// the substeps, so the distance coasted is v times the integral of 0.9^t over the time
// simulated. A remainder carried to a later update, or dropped, misses 0.8% of 0.605 s.
TEST_P(TotalTime, IsTheSumOfTheSteps) {
  WorldHandle world = MakeWorld();
  PhysicsBody* cube = LaunchCube(world.get(), 5);
  // One coarse substep: the distance is its length times the velocity at its end.
  constexpr PhysicsReal kProbe = 1.0 / 120;
  Vec3 before = CentreOf(cube);
  NewtonUpdate(world.get(), kProbe);
  const PhysicsReal speed = Length(CentreOf(cube) - before) / kProbe;
  const std::vector<PhysicsReal>& steps = GetParam().steps;
  PhysicsReal total = 0;
  before = CentreOf(cube);
  for (int32_t i = 0; i < GetParam().updates; ++i) {
    const PhysicsReal step = steps[i % steps.size()];
    NewtonUpdate(world.get(), step);
    total += step;
  }
  const PhysicsReal kept = 0.9;  // of the linear velocity, per second
  const PhysicsReal expected = speed * (1 - std::pow(kept, total)) / -std::log(kept);
  // Sums over substeps of at most 1/120 s stay within 0.05% of the integral.
  EXPECT_NEAR(Length(CentreOf(cube) - before), expected, 2e-3 * expected) << "over " << total << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TotalTime,
    testing::Values(TotalCase{"steps_of_5ms", {0.005}, 121}, TotalCase{"steps_of_11ms", {0.011}, 55},
                    TotalCase{"steps_of_55ms", {0.055}, 11},
                    TotalCase{"whole_millisecond_mix", {PhysicsReal(0.015f), PhysicsReal(0.015f), PhysicsReal(0.016f)}, 40},
                    TotalCase{"uneven", {0.004, 0.1, 0.0125, 0.033}, 9}),
    CaseName);

struct SpeedCase : TableCase {
  PhysicsReal speed;
  bool wallAhead;
  int32_t fewestSubsteps;
  int32_t mostSubsteps;
};

class SubstepsOfAFastBody : public testing::TestWithParam<SpeedCase> {};

TEST_P(SubstepsOfAFastBody, KeepEachApproachWithinOneAndAHalfCentimetresDownToTheShortestSubstep) {
  const SpeedCase c = GetParam();
  WorldHandle world = MakeWorld();
  // A wall the cube reaches during the measured update.
  if (c.wallAhead) AddFixedBox(world.get(), {1, 4, 4}, {1.0 + 0.13 * c.speed, 0, 0});
  PhysicsBody* cube = LaunchCube(world.get(), c.speed);
  const Vec3 before = CentreOf(cube);
  NewtonUpdate(world.get(), 0.1);
  const int32_t substeps = TakeCoastingCalls();
  EXPECT_GE(substeps, c.fewestSubsteps);
  EXPECT_LE(substeps, c.mostSubsteps);
  // Approaching the wall, no substep carries the cube more than the limit towards it.
  const PhysicsReal moved = Length(CentreOf(cube) - before);
  if (c.wallAhead) {
    EXPECT_LE(moved / substeps, std::max(0.015, c.speed / 2000));
  }
}

// Closing on the wall at 1 m/s needs no more than the 12 substeps of 1/120 s; at 100 m/s it
// would want 667, but no substep is shorter than 1/2000 s. With nothing within reach, a
// fast cube keeps the long substeps.
INSTANTIATE_TEST_SUITE_P(Speeds, SubstepsOfAFastBody,
                         testing::Values(SpeedCase{"slow", 1, true, 12, 12}, SpeedCase{"brisk", 5, true, 33, 34},
                                         SpeedCase{"landing", 20, true, 133, 134},
                                         SpeedCase{"too_fast", 100, true, 200, 200},
                                         SpeedCase{"fast_with_nothing_near", 20, false, 12, 12}),
                         CaseName);

}  // namespace
