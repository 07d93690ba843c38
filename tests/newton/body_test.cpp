// Bodies: fixed until given a mass, and the mass and inertia exactly as given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "physics/scene.h"
#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

constexpr PhysicsReal kInf = std::numeric_limits<PhysicsReal>::infinity();
constexpr PhysicsReal kNaN = std::numeric_limits<PhysicsReal>::quiet_NaN();

struct MassMatrix {
  PhysicsReal mass, ixx, iyy, izz;
};

MassMatrix ReadMass(const PhysicsBody* body) {
  // A fixed body reads 0 and an accepted mass is positive, so a -1 left in place shows an output
  // that was never written.
  MassMatrix m{-1, -1, -1, -1};
  NewtonBodyGetMassMatrix(body, &m.mass, &m.ixx, &m.iyy, &m.izz);
  return m;
}

// Shared by the whole program, so a test has to zero it before it simulates.
int forceCalls = 0;
// Pulls as well as counts, so a body wrongly treated as moving would show up both in the count and
// in its position.
void CountAndPull(PhysicsBody* body) {
  ++forceCalls;
  ApplyGravity(body);
}

TEST(NewBody, StaysFixedAtTheIdentityWithoutAMass) {
  WorldHandle world = MakeWorld();
  PhysicsShape* shape = NewtonCreateBox(world.get(), 1, 2, 3, nullptr);
  PhysicsBody* body = NewtonCreateBody(world.get(), shape);
  // The body has to keep its shape after this release, since its vertices are read further down.
  NewtonReleaseCollision(world.get(), shape);
  NewtonBodySetForceAndTorqueCallback(body, CountAndPull);
  const BodyState before = CaptureBody(body);
  forceCalls = 0;
  Simulate(world.get(), 0.1, 1.0);

  const BodyState after = CaptureBody(body);
  EXPECT_EQ(forceCalls, 0);
  // No tolerance: a fixed body must not be moved at all, not even by rounding.
  EXPECT_EQ(LargestVertexMove(before, after), 0.0);
  for (const Face& face : after.faces)
    for (const Vec3& v : face.vertices) {
      // A box of edges 1, 2 and 3 centred on the origin has its corners at half of each, and fabs
      // folds the two signs together. These halves are exact in binary, so equality holds.
      EXPECT_EQ(std::fabs(v.x), 0.5);
      EXPECT_EQ(std::fabs(v.y), 1.0);
      EXPECT_EQ(std::fabs(v.z), 1.5);
    }
  const MassMatrix m = ReadMass(body);
  EXPECT_EQ(m.mass, 0.0);
  EXPECT_EQ(m.ixx, 0.0);
  EXPECT_EQ(m.iyy, 0.0);
  EXPECT_EQ(m.izz, 0.0);
}

// The name comes from the base, so a case is written as the name and then mass, ixx, iyy and izz.
struct MassCase : TableCase {
  MassMatrix value;
};

class MassReadBack : public testing::TestWithParam<MassCase> {};

TEST_P(MassReadBack, IsExactlyWhatWasGiven) {
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddFixedBox(world.get(), {1, 1, 1}, {0, 0, 0});
  const MassMatrix given = GetParam().value;
  NewtonBodySetMassMatrix(body, given.mass, given.ixx, given.iyy, given.izz);
  const MassMatrix read = ReadMass(body);
  // Exact equality is the point: a library that kept only the inverses and inverted them again
  // could be off in the last digit.
  EXPECT_EQ(read.mass, given.mass);
  EXPECT_EQ(read.ixx, given.ixx);
  EXPECT_EQ(read.iyy, given.iyy);
  EXPECT_EQ(read.izz, given.izz);
}

// Inverses that do not round-trip, inertia unlike a solid box's, and the ends of the ranges.
INSTANTIATE_TEST_SUITE_P(
    Values, MassReadBack,
    testing::Values(MassCase{"demo_cube", {10, 10, 10, 10}},
                    MassCase{"inverses_that_do_not_round_trip", {3, 0.1, 1.0 / 3, 7e-3}},
                    MassCase{"inertia_unlike_a_box", {1e-3, 49, 1e6, 0.7}},
                    MassCase{"lowest_in_range", {1e-6, 1e-12, 5e-5, 2e-11}},
                    MassCase{"highest_in_range", {1e12, 1e18, 1e10, 3e17}},
                    MassCase{"widest_spread_allowed", {3, 1, 1e8, 1}}),
    CaseName);

// Each case must be refused as a whole, even when three of its four values are fine. The spread
// counts too: in the random call's case every value lies within its own range, but 1e18 is 1e17
// times 10, far over the 1e8 allowed.
class BadMassMatrix : public testing::TestWithParam<MassCase> {};

TEST_P(BadMassMatrix, LeavesAFixedBodyFixed) {
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddFixedBox(world.get(), {1, 1, 1}, {0, 5, 0});
  // With gravity set, a body that took any mass from the bad call would fall, so staying at
  // exactly 5 shows that it is still fixed.
  NewtonBodySetForceAndTorqueCallback(body, ApplyGravity);
  const MassMatrix bad = GetParam().value;
  NewtonBodySetMassMatrix(body, bad.mass, bad.ixx, bad.iyy, bad.izz);
  Simulate(world.get(), 0.1, 0.5);
  EXPECT_EQ(CentreOf(body).y, 5.0);
  EXPECT_EQ(ReadMass(body).mass, 0.0);
}

TEST_P(BadMassMatrix, LeavesAMovingBodysMassAlone) {
  WorldHandle world = MakeWorld();
  // Mass 2 and inertia 3 about each axis are the values that must survive the refused call.
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 5, 0}, 2, 3, ApplyGravity);
  const MassMatrix bad = GetParam().value;
  NewtonBodySetMassMatrix(body, bad.mass, bad.ixx, bad.iyy, bad.izz);
  const MassMatrix read = ReadMass(body);
  EXPECT_EQ(read.mass, 2.0);
  EXPECT_EQ(read.ixx, 3.0);
  EXPECT_EQ(read.iyy, 3.0);
  EXPECT_EQ(read.izz, 3.0);
  Simulate(world.get(), 0.1, 0.5);
  // Having the old numbers is not enough: the body must also still fall, here by more than 1 in
  // half a second, so the refusal has not turned it into a fixed one.
  EXPECT_LT(CentreOf(body).y, 4.0);
}

// Mass in [1e-6, 1e12], inertia in [1e-12, 1e18] and no value more than 1e8 times
// another: finite values outside them once turned into poses that were not finite.
INSTANTIATE_TEST_SUITE_P(
    Values, BadMassMatrix,
    testing::Values(MassCase{"zero_mass", {0, 1, 1, 1}}, MassCase{"negative_mass", {-10, 1, 1, 1}},
                    MassCase{"nan_mass", {kNaN, 1, 1, 1}}, MassCase{"infinite_mass", {kInf, 1, 1, 1}},
                    MassCase{"subnormal_mass", {4.9e-324, 1, 1, 1}}, MassCase{"tiny_mass", {1e-310, 1, 1, 1}},
                    MassCase{"mass_below_range", {9.99e-7, 1, 1, 1}}, MassCase{"mass_above_range", {1.001e12, 1, 1, 1}},
                    MassCase{"huge_mass", {1e308, 1, 1, 1}}, MassCase{"zero_inertia", {1, 0, 1, 1}},
                    MassCase{"negative_inertia", {1, 1, -1, 1}}, MassCase{"nan_inertia", {1, 1, 1, kNaN}},
                    MassCase{"infinite_inertia", {1, kInf, 1, 1}}, MassCase{"subnormal_inertia", {1, 4.9e-324, 1, 1}},
                    MassCase{"inertia_below_range", {1, 1, 9.99e-13, 1}},
                    MassCase{"inertia_above_range", {1, 1, 1, 1.001e18}},
                    MassCase{"inertia_spread_too_wide", {1, 1, 1.001e8, 1}},
                    MassCase{"inertia_spread_of_a_random_call", {6.5e8, 1.4e7, 10, 1e18}},
                    MassCase{"huge_mass_and_inertia", {1e308, 1e308, 1e308, 1e308}}),
    CaseName);

// A body that gets its mass at some point of its life, 3 above the floor.
struct MassInTheWorldCase : TableCase {
  // A plain function pointer, so the lambdas below cannot capture anything and work only on the
  // world passed in. The body they return must already have its final mass.
  PhysicsBody* (*make)(PhysicsWorld* world);
};

class MassInTheWorld : public testing::TestWithParam<MassInTheWorldCase> {};

// It must land on the fixed floor rather than keep colliding only as a fixed body (which
// passes through other fixed ones).
TEST_P(MassInTheWorld, MakesTheBodyCollideAsAMovingOne) {
  WorldHandle world = MakeWorld();
  AddFloor(world.get());
  PhysicsBody* body = GetParam().make(world.get());
  Simulate(world.get(), 1.0 / 60, 3.0);
  // The accepted heights, 0.53 to 0.57, leave out a cube still hanging at 3 as well as one that
  // fell through the floor. Three seconds must be enough for it to land and come to rest.
  EXPECT_NEAR(CentreOf(body).y, 0.55, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MassInTheWorld,
    testing::Values(
        MassInTheWorldCase{{"given_before_the_first_update"},
                           [](PhysicsWorld* world) { return AddFallingCube(world, {0, 3, 0}); }},
        MassInTheWorldCase{{"given_after_updates_as_a_fixed_body"},
                           [](PhysicsWorld* world) {
                             PhysicsBody* box = AddFixedBox(world, {1, 1, 1}, {0, 3, 0});
                             NewtonBodySetForceAndTorqueCallback(box, ApplyGravity);
                             // Updating first makes the world treat the box as fixed for a second,
                             // so the mass given next has to change a body already in use.
                             Simulate(world, 0.1, 1.0);
                             EXPECT_EQ(CentreOf(box).y, 3.0) << "a fixed body moved";
                             NewtonBodySetMassMatrix(box, 10, 10, 10, 10);
                             return box;
                           }},
        MassInTheWorldCase{{"changed_again"},
                           [](PhysicsWorld* world) {
                             PhysicsBody* cube = AddFallingCube(world, {0, 3, 0});
                             // Four different values, so that a mixed-up order would show in the
                             // read-back.
                             NewtonBodySetMassMatrix(cube, 4, 5, 6, 7);
                             const MassMatrix read = ReadMass(cube);
                             EXPECT_EQ(read.mass, 4.0);
                             EXPECT_EQ(read.izz, 7.0);
                             return cube;
                           }}),
    CaseName);

// Angle (radians, about z) turned by the body's first face normal since a reference state.
PhysicsReal TurnAboutZ(const BodyState& from, const BodyState& to) {
  // The mean of the face's four corners minus the body's centre points outwards along the normal.
  // This needs the same face at index 0 in both states, and one that does not face along z, where
  // x and y would both be near zero and the angle meaningless.
  auto faceAngle = [](const BodyState& s) {
    const Face& f = s.faces[0];
    const Vec3 out = 0.25 * (f.vertices[0] + f.vertices[1] + f.vertices[2] + f.vertices[3]) - Centre(s);
    return std::atan2(out.y, out.x);
  };
  // Wraps the difference into -pi to pi. From 3.0 to -3.0 the plain difference is -6, but the real
  // turn is about 0.28.
  return std::remainder(faceAngle(to) - faceAngle(from), 2 * std::numbers::pi);
}

// A cube dropped on one edge tips over; how far it has turned 0.5 s after release, while
// still tipping.
PhysicsReal TipAfterDrop(PhysicsReal inertia) {
  WorldHandle world = MakeWorld();
  AddFloor(world.get());
  PhysicsBody* cube = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 10, inertia, ApplyGravity);
  const PhysicsReal c = std::cos(0.5), s = std::sin(0.5);
  // Rows hold the body's axes and the last one its position: turned 0.5 about z, with the centre
  // at height 1. The lowest edge is then 0.5 * (c + s), about 0.68, below the centre, so it starts
  // near 0.32.
  const PhysicsReal tilted[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 1.0, 0, 1};
  NewtonBodySetMatrix(cube, tilted);
  // Taken after the tilt is set, so that only the turning during the fall is measured and not the
  // 0.5 given at the start.
  const BodyState start = CaptureBody(cube);
  Simulate(world.get(), 1.0 / 120, 0.5);
  // The direction of the tipping does not matter, only its size.
  return std::fabs(TurnAboutZ(start, CaptureBody(cube)));
}

TEST(Inertia, IsTheOneGivenNotTheShapes) {
  // A solid unit cube of mass 10 has inertia 10/6; the demo's cubes have 10.
  const PhysicsReal solid = TipAfterDrop(10.0 / 6);
  // Six times the inertia of the solid cube, so it must turn more slowly under the same push from
  // the floor.
  const PhysicsReal given = TipAfterDrop(10.0);
  // Makes sure the heavier case turned at all, since with a turn near zero the comparison below
  // would say nothing.
  EXPECT_GT(given, 0.05);
  EXPECT_GT(solid, 2 * given);
}

}  // namespace
