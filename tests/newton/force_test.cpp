// Updates and the force-and-torque callback: one call per awake moving body per substep,
// and a force that lasts exactly that substep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "newton/substep_limits.h"
#include "physics/scene.h"
#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

constexpr PhysicsReal kInf = std::numeric_limits<PhysicsReal>::infinity();
constexpr PhysicsReal kNaN = std::numeric_limits<PhysicsReal>::quiet_NaN();
// The longest substep, which a body at rest runs.
constexpr PhysicsReal kSubstep = 1 / newton::kCoarseSubstepRate;

std::vector<PhysicsBody*> calledFor;
void RecordCall(PhysicsBody* body) { calledFor.push_back(body); }

struct StepCase : TableCase {
  std::vector<PhysicsReal> steps;
  size_t substeps;
};

class UpdateSteps : public testing::TestWithParam<StepCase> {};

TEST_P(UpdateSteps, RunTheCallbackOncePerSubstep) {
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 1, 1, RecordCall);
  calledFor.clear();
  for (PhysicsReal step : GetParam().steps) NewtonUpdate(world.get(), step);
  EXPECT_EQ(calledFor.size(), GetParam().substeps);
  for (PhysicsBody* called : calledFor) EXPECT_EQ(called, body);
}

// A body at rest runs the fewest equal substeps of at most 1/120 s that cover each step,
// with nothing carried to the next update; more than 0.25 s in one update is cut to 0.25 s,
// and less than a nanosecond, which the solver cannot divide by safely, does nothing.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpdateSteps,
    testing::Values(StepCase{"tenth", {0.1}, 12}, StepCase{"tenth_as_float_is_a_hair_longer", {PhysicsReal(0.1f)}, 13},
                    StepCase{"three_tenths", {0.1, 0.1, 0.1}, 36}, StepCase{"one_substep", {kSubstep}, 1},
                    StepCase{"half_substeps_each_run", {kSubstep / 2, kSubstep / 2}, 2},
                    StepCase{"frames_of_15ms", std::vector<PhysicsReal>(5, PhysicsReal(0.015f)), 10},
                    StepCase{"seventieths", std::vector<PhysicsReal>(70, 1.0 / 70), 140},
                    StepCase{"zero", {0}, 0}, StepCase{"quarter", {0.25}, 30}, StepCase{"long_step_capped", {10}, 30},
                    StepCase{"huge_step_capped", {1e300}, 30}, StepCase{"nan", {kNaN}, 0},
                    StepCase{"infinite", {kInf}, 0}, StepCase{"negative", {-0.1}, 0},
                    StepCase{"a_nanosecond", {1e-9}, 1}, StepCase{"under_a_nanosecond", {0.99e-9}, 0},
                    StepCase{"subnormal", {4.9e-324}, 0},
                    StepCase{"negative_does_not_eat_time", {-0.1, 0.1}, 12}),
    CaseName);

TEST(UpdateSteps, BadStepsLeaveTheWorldWorking) {
  WorldHandle world = MakeWorld();
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 10, 0});
  for (PhysicsReal bad : {kNaN, kInf, -kInf, -1.0}) NewtonUpdate(world.get(), bad);
  EXPECT_EQ(CentreOf(cube).y, 10.0);
  Simulate(world.get(), 0.1, 0.5);
  const Vec3 centre = CentreOf(cube);
  EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z));
  EXPECT_LT(centre.y, 9.0);
}

TEST(ForceCallback, SkipsFixedBodies) {
  WorldHandle world = MakeWorld();
  PhysicsBody* fixed = AddFixedBox(world.get(), {1, 1, 1}, {0, 0, 0});
  NewtonBodySetForceAndTorqueCallback(fixed, RecordCall);
  PhysicsBody* moving = AddMovingBox(world.get(), {1, 1, 1}, {5, 0, 0}, 1, 1, RecordCall);
  calledFor.clear();
  NewtonUpdate(world.get(), 0.1);
  EXPECT_EQ(calledFor, std::vector<PhysicsBody*>(CoarseSubsteps(0.1), moving));
}

TEST(ForceCallback, StopsWhileTheBodySleeps) {
  WorldHandle world = MakeWorld();
  AddFloor(world.get());
  PhysicsBody* cube = AddMovingBox(world.get(), {1, 1, 1}, {0, 0.55, 0}, 10, 10, RecordCall);
  calledFor.clear();
  NewtonUpdate(world.get(), 0.1);
  EXPECT_EQ(calledFor.size(), size_t(CoarseSubsteps(0.1)));
  Simulate(world.get(), 0.1, 5);
  calledFor.clear();
  Simulate(world.get(), 0.1, 1);
  EXPECT_EQ(calledFor.size(), 0u);
  // Woken by a placement, it is called again.
  PlaceAt(cube, {0, 2, 0});
  NewtonUpdate(world.get(), 0.1);
  EXPECT_EQ(calledFor.size(), size_t(CoarseSubsteps(0.1)));
}

TEST(ForceCallback, CanBeRemoved) {
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 1, 1, RecordCall);
  NewtonBodySetForceAndTorqueCallback(body, nullptr);
  calledFor.clear();
  NewtonUpdate(world.get(), 0.1);
  EXPECT_TRUE(calledFor.empty());
}

// Forces chosen per test; the body has mass 2, so a force of 2 accelerates at 1 m/s^2.
std::vector<std::vector<PhysicsReal>> forcesInCallback;
void SetListedForces(PhysicsBody* body) {
  for (const std::vector<PhysicsReal>& force : forcesInCallback) NewtonBodySetForce(body, force.data());
}

// Where a free body of mass 2 is after the given updates under the listed forces.
Vec3 DriftUnder(std::vector<std::vector<PhysicsReal>> forces, std::vector<PhysicsReal> steps) {
  forcesInCallback = std::move(forces);
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 2, 1, SetListedForces);
  for (PhysicsReal step : steps) NewtonUpdate(world.get(), step);
  return CentreOf(body);
}

TEST(Force, ActsForOneSubstepWithoutPilingUp) {
  const std::vector<PhysicsReal> push = {2, 0, 0};
  const PhysicsReal first = DriftUnder({push}, {0.1}).x;
  const PhysicsReal second = DriftUnder({push}, {0.1, 0.1}).x;
  // Constant acceleration of 1 m/s^2: x = t^2 / 2, up to the integrator's step and a
  // little damping. Forces that added up over the substeps would grow many times faster.
  EXPECT_GT(first, 0.95 * 0.005);
  EXPECT_LT(first, 1.1 * 0.005);
  EXPECT_NEAR(second / first, 4.0, 0.2);
}

TEST(Force, LastOneSetWins) {
  const Vec3 expected = DriftUnder({{0, 2, 0}}, {0.1});
  const Vec3 overwritten = DriftUnder({{500, -7, 3}, {0, 2, 0}}, {0.1});
  EXPECT_EQ(overwritten.x, expected.x);
  EXPECT_EQ(overwritten.y, expected.y);
  EXPECT_EQ(overwritten.z, expected.z);
}

TEST(Force, ForcesOutsideTheRangeAreIgnored) {
  // Each component within 1e4 times the mass of 2; a force of 1e308 once carried the body
  // to 1e302 in a second.
  const Vec3 expected = DriftUnder({{0, 2, 0}}, {0.1});
  for (PhysicsReal bad : {kNaN, kInf, -kInf, 1e308, -1e308, 20000.1, -20000.1}) {
    SCOPED_TRACE(bad);
    const Vec3 drift = DriftUnder({{0, 2, 0}, {1, bad, 1}}, {0.1});
    EXPECT_EQ(drift.x, expected.x);
    EXPECT_EQ(drift.y, expected.y);
    EXPECT_EQ(drift.z, expected.z);
  }
}

TEST(Force, TheLargestInRangeActs) {
  // 1e4 m/s^2 for 0.1 s: x = a t^2 / 2 = 50 m, up to the integrator's step and damping.
  const Vec3 drift = DriftUnder({{20000, 0, 0}}, {0.1});
  EXPECT_GT(drift.x, 0.95 * 50);
  EXPECT_LT(drift.x, 1.1 * 50);
}

// Sets a force, then a smaller mass, on every call.
PhysicsReal pushThenLighten = 0;
void PushThenLighten(PhysicsBody* body) {
  const PhysicsReal push[3] = {pushThenLighten, 0, 0};
  NewtonBodySetForce(body, push);
  NewtonBodySetMassMatrix(body, 1, 1, 1, 1);
}

TEST(Force, ANewMassDropsAForceItNoLongerAllows) {
  // Set on a body of mass 10, then the mass drops to 1. The larger push is allowed by the
  // first mass only, so it never acts; the smaller is allowed by both.
  for (const PhysicsReal push : {1e5, 1e4}) {
    pushThenLighten = push;
    WorldHandle world = MakeWorld();
    PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 10, 10, PushThenLighten);
    NewtonUpdate(world.get(), 0.1);
    if (push > 1e4) {
      EXPECT_EQ(CentreOf(body).x, 0.0);
    } else {
      EXPECT_GT(CentreOf(body).x, 1.0);
    }
  }
}

TEST(Force, SetOutsideTheCallbackHasNoEffect) {
  WorldHandle world = MakeWorld();
  AddFloor(world.get());
  PhysicsBody* awake = AddMovingBox(world.get(), {1, 1, 1}, {0, 20, 0}, 2, 1, nullptr);
  PhysicsBody* sleeper = AddFallingCube(world.get(), {3, 0.55, 0});
  Simulate(world.get(), 0.1, 5);
  PlaceAt(awake, {0, 20, 0});
  const Vec3 restingAt = CentreOf(sleeper);
  const PhysicsReal push[3] = {0, 1000, 0};
  for (PhysicsBody* body : {awake, sleeper}) NewtonBodySetForce(body, push);
  NewtonUpdate(world.get(), 0.1);
  EXPECT_EQ(CentreOf(awake).y, 20.0);
  EXPECT_EQ(CentreOf(sleeper).y, restingAt.y);
}

int pushCalls = 0;
void PushOnFirstCallOnly(PhysicsBody* body) {
  if (pushCalls++ > 0) return;
  const PhysicsReal push[3] = {2, 0, 0};
  NewtonBodySetForce(body, push);
}

TEST(Force, EndsWithItsSubstepWhenTheCallbackSetsNoOther) {
  pushCalls = 0;
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 2, 1, PushOnFirstCallOnly);
  NewtonUpdate(world.get(), 0.1);
  // One substep at 1 m/s^2 leaves it coasting at h m/s for the n substeps: n h^2 m.
  // A force that stayed would carry it about n (n + 1) / 2 h^2 m, 78 h^2 for 12 substeps.
  const PhysicsReal h = kSubstep;
  const int n = CoarseSubsteps(0.1);
  EXPECT_GT(CentreOf(body).x, (n - 1) * h * h);
  EXPECT_LT(CentreOf(body).x, (n + 0.01) * h * h);
}

}  // namespace
