// The material group and its elasticity: a bounciness in [0, 1], mapped linearly onto
// the solver's restitution.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "physics/scene.h"
#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

constexpr PhysicsReal kInf = std::numeric_limits<PhysicsReal>::infinity();
constexpr PhysicsReal kNaN = std::numeric_limits<PhysicsReal>::quiet_NaN();

TEST(MaterialGroup, TheDefaultIsTheSameInEveryWorld) {
  WorldHandle a = MakeWorld();
  WorldHandle b = MakeWorld();
  EXPECT_EQ(NewtonMaterialGetDefaultGroupID(a.get()), NewtonMaterialGetDefaultGroupID(b.get()));
}

using SetUp = std::function<void(PhysicsWorld*)>;

struct Drop {
  PhysicsReal reboundHeight;
  // Kept in full so that two drops can be compared frame by frame.
  std::vector<PhysicsReal> heights;  // the cube's centre at every frame
};

// Drops a demo cube from 5 m onto the floor, or onto a fixed cube, and measures how high
// its centre rises above where it comes to rest once it first turns upward. The material
// is set after the bodies exist, as the demo's scene does.
Drop DropCube(const SetUp& setUp, bool ontoCube = false) {
  WorldHandle world = MakeWorld();
  // Both grounds have their top at y = 0 (-0.05 + 0.1 / 2 and -0.5 + 1 / 2), so the cube rests
  // with its centre at 0.5 on either, and a start at 5.5 is a 5 m fall.
  PhysicsBody* ground =
      ontoCube ? AddFixedBox(world.get(), {1, 1, 1}, {0, -0.5, 0}) : AddFixedBox(world.get(), {10, 0.1, 10}, {0, -0.05, 0});
  (void)ground;
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 5.5, 0});
  setUp(world.get());
  Drop drop{0, {}};
  // Four seconds, which must be long enough to settle, because the last height is taken as the
  // rest height.
  for (int frame = 0; frame < 4 * 120; ++frame) {
    NewtonUpdate(world.get(), 1.0 / 120);
    drop.heights.push_back(CentreOf(cube).y);
  }
  const PhysicsReal rest = drop.heights.back();
  EXPECT_NEAR(rest, 0.5, 0.02) << "the cube must come to rest on what it fell on";
  size_t turn = 1;
  while (turn < drop.heights.size() && drop.heights[turn] <= drop.heights[turn - 1]) ++turn;
  // Search from the lowest point before the first rise. Heights of 3, 1, 0.5, 0.7, 0.6, 0.5 stop
  // the loop at index 3, so the top is 0.7 and the rebound 0.2. If the cube never rises, only the
  // last height is searched and the rebound is 0.
  const PhysicsReal top = *std::max_element(drop.heights.begin() + turn - 1, drop.heights.end());
  drop.reboundHeight = top - rest;
  return drop;
}

// Returns the setting as a function, to hand to DropCube or to apply directly to a world. The
// value is copied into it, so it outlives this call.
SetUp Elasticity(PhysicsReal e) {
  return [e](PhysicsWorld* world) {
    const int32_t group = NewtonMaterialGetDefaultGroupID(world);
    NewtonMaterialSetDefaultElasticity(world, group, group, e);
  };
}

TEST(Elasticity, OneBouncesClearlyAndZeroNotAtAll) {
  const PhysicsReal full = DropCube(Elasticity(1.0)).reboundHeight;
  EXPECT_GT(full, 0.25);
  // Taken as a literal restitution, 1 would send it most of the 5 m back up.
  EXPECT_LT(full, 1.5);
  // Five millimetres are left for the solver settling the contact.
  EXPECT_LT(DropCube(Elasticity(0.0)).reboundHeight, 0.005);
}

TEST(Elasticity, HoldsBetweenTwoCubesToo) {
  EXPECT_GT(DropCube(Elasticity(1.0), true).reboundHeight, 0.25);
  EXPECT_LT(DropCube(Elasticity(0.0), true).reboundHeight, 0.005);
}

TEST(Elasticity, BouncesHigherTheLargerItIs) {
  PhysicsReal lower = DropCube(Elasticity(0.0)).reboundHeight;
  for (PhysicsReal e : {0.25, 0.5, 0.75, 1.0}) {
    const PhysicsReal height = DropCube(Elasticity(e)).reboundHeight;
    // Each step must add more than a centimetre, so a mapping that went flat over part of the
    // range would fail.
    EXPECT_GT(height, lower + 0.01) << "elasticity " << e;
    lower = height;
  }
}

void ExpectSameDrop(const Drop& actual, const Drop& expected) {
  // Exact equality over all 480 frames: both drops run the same steps from the same start, so any
  // difference comes from the elasticity. Comparing rebounds alone could miss a small one.
  EXPECT_EQ(actual.heights, expected.heights);
}

TEST(Elasticity, ANewWorldStartsAtFourTenths) {
  // The first drop sets nothing at all, so it shows the elasticity a world is created with.
  ExpectSameDrop(DropCube([](PhysicsWorld*) {}), DropCube(Elasticity(0.4)));
}

struct Clamp : TableCase {
  // The two values must give the same drop: 2.0 has to fall exactly as 1.0 does.
  PhysicsReal given, actsAs;
};

class ElasticityOutOfRange : public testing::TestWithParam<Clamp> {};

TEST_P(ElasticityOutOfRange, IsClampedIntoZeroToOne) {
  ExpectSameDrop(DropCube(Elasticity(GetParam().given)), DropCube(Elasticity(GetParam().actsAs)));
}

INSTANTIATE_TEST_SUITE_P(Values, ElasticityOutOfRange,
                         testing::Values(Clamp{"above_one", 2.0, 1.0}, Clamp{"negative", -0.5, 0.0},
                                         Clamp{"very_large", 1e300, 1.0}),
                         CaseName);

struct Ignored : TableCase {
  int32_t id0, id1;
  PhysicsReal elasticity;
};

class IgnoredElasticity : public testing::TestWithParam<Ignored> {};

TEST_P(IgnoredElasticity, LeavesTheElasticityAsItWas) {
  const Ignored call = GetParam();
  const Drop changed = DropCube([&call](PhysicsWorld* world) {
    // Start from 1, which is not the default: a call that reset the elasticity to 0.4, or the zero
    // passed with the unknown groups, would then change the drop.
    Elasticity(1.0)(world);
    NewtonMaterialSetDefaultElasticity(world, call.id0, call.id1, call.elasticity);
  });
  ExpectSameDrop(changed, DropCube(Elasticity(1.0)));
}

// Only one group exists, so any other id names nothing.
INSTANTIATE_TEST_SUITE_P(Calls, IgnoredElasticity,
                         testing::Values(Ignored{"nan", 0, 0, kNaN}, Ignored{"infinite", 0, 0, kInf},
                                         Ignored{"minus_infinite", 0, 0, -kInf}, Ignored{"unknown_groups", 1, 1, 0},
                                         Ignored{"one_unknown_group", 0, 7, 0}, Ignored{"negative_group", -1, 0, 0}),
                         CaseName);

TEST(Elasticity, ReachesBodiesCreatedAfterwards) {
  WorldHandle world = MakeWorld();
  // Set before any body exists, the reverse of DropCube's order.
  Elasticity(0.0)(world.get());
  AddFixedBox(world.get(), {10, 0.1, 10}, {0, -0.05, 0});
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 5.5, 0});
  std::vector<PhysicsReal> heights;
  // Floor, start height and steps must match those in DropCube, since the heights are compared
  // exactly.
  for (int frame = 0; frame < 4 * 120; ++frame) {
    NewtonUpdate(world.get(), 1.0 / 120);
    heights.push_back(CentreOf(cube).y);
  }
  EXPECT_EQ(heights, DropCube(Elasticity(0.0)).heights);
}

}  // namespace
