// Box shapes: which edges make a shape, and how long a shape lives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

constexpr PhysicsReal kInf = std::numeric_limits<PhysicsReal>::infinity();
constexpr PhysicsReal kNaN = std::numeric_limits<PhysicsReal>::quiet_NaN();

struct EdgeCase : TableCase {
  Vec3 edges;
  bool makesShape;
};

class BoxEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(BoxEdges, OnlyFinitePositiveEdgesUpToOneThousandMakeAShape) {
  WorldHandle world = MakeWorld();
  const Vec3 e = GetParam().edges;
  PhysicsShape* shape = NewtonCreateBox(world.get(), e.x, e.y, e.z, nullptr);
  EXPECT_EQ(shape != nullptr, GetParam().makesShape);
  // Without a shape there is no body either, so nothing reaches the solver.
  EXPECT_EQ(NewtonCreateBody(world.get(), shape) != nullptr, GetParam().makesShape);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BoxEdges,
    testing::Values(EdgeCase{"cube", {1, 1, 1}, true}, EdgeCase{"slab", {10, 0.1, 10}, true},
                    EdgeCase{"tiny", {1e-3, 1e-3, 1e-3}, true}, EdgeCase{"largest", {1000, 1000, 1000}, true},
                    EdgeCase{"zero_x", {0, 1, 1}, false}, EdgeCase{"zero_y", {1, 0, 1}, false},
                    EdgeCase{"zero_z", {1, 1, 0}, false}, EdgeCase{"negative", {1, -1, 1}, false},
                    EdgeCase{"negative_zero", {-0.0, 1, 1}, false}, EdgeCase{"nan", {1, 1, kNaN}, false},
                    EdgeCase{"infinite", {kInf, 1, 1}, false}, EdgeCase{"minus_infinite", {1, -kInf, 1}, false},
                    EdgeCase{"too_long", {1, 1, 1000.5}, false}),
    CaseName);

TEST(BoxShape, AnOffsetMatrixIsRefusedEvenTheIdentity) {
  WorldHandle world = MakeWorld();
  const PhysicsReal identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(NewtonCreateBox(world.get(), 1, 1, 1, identity), nullptr);
}

TEST(BoxShape, NeedsAWorld) { EXPECT_EQ(NewtonCreateBox(nullptr, 1, 1, 1, nullptr), nullptr); }

TEST(ShapeLifetime, ReleasedBeforeAnyBodyTheShapeIsGone) {
  WorldHandle world = MakeWorld();
  PhysicsShape* shape = NewtonCreateBox(world.get(), 1, 1, 1, nullptr);
  NewtonReleaseCollision(world.get(), shape);
  EXPECT_EQ(NewtonCreateBody(world.get(), shape), nullptr);
  // A second release of a shape that is gone is ignored (the sanitizer build would see a
  // use after free).
  NewtonReleaseCollision(world.get(), shape);
}

TEST(ShapeLifetime, BodiesKeepTheShapeAfterItsRelease) {
  WorldHandle world = MakeWorld();
  PhysicsShape* shape = NewtonCreateBox(world.get(), 1, 2, 3, nullptr);
  PhysicsBody* first = NewtonCreateBody(world.get(), shape);
  NewtonReleaseCollision(world.get(), shape);
  // Releasing more often than the caller holds must not take the body's reference.
  NewtonReleaseCollision(world.get(), shape);
  PhysicsBody* second = NewtonCreateBody(world.get(), shape);
  ASSERT_NE(second, nullptr);
  NewtonUpdate(world.get(), 0.1);
  for (PhysicsBody* body : {first, second}) {
    const BodyState state = CaptureBody(body);
    ASSERT_EQ(state.faceCount, 6);
    for (const Face& face : state.faces)
      for (const Vec3& v : face.vertices) {
        EXPECT_EQ(std::fabs(v.x), 0.5);
        EXPECT_EQ(std::fabs(v.y), 1.0);
        EXPECT_EQ(std::fabs(v.z), 1.5);
      }
  }
}

class StaleRelease : public testing::TestWithParam<bool> {};

TEST_P(StaleRelease, SparesEveryShapeMadeSince) {
  // Shapes made after a release may be put where the released one was in memory; a
  // second release of the old handle must name none of them.
  WorldHandle world = MakeWorld();
  WorldHandle other = MakeWorld();
  PhysicsWorld* madeIn = GetParam() ? other.get() : world.get();
  PhysicsShape* released = NewtonCreateBox(world.get(), 1, 1, 1, nullptr);
  NewtonReleaseCollision(world.get(), released);
  std::vector<PhysicsShape*> madeSince;
  for (int i = 0; i < 64; ++i) madeSince.push_back(NewtonCreateBox(madeIn, 1, 1, 1, nullptr));
  NewtonReleaseCollision(madeIn, released);
  for (PhysicsShape* shape : madeSince) EXPECT_NE(NewtonCreateBody(madeIn, shape), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Where, StaleRelease, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "in_another_world" : "in_the_same_world";
                         });

TEST(ShapeLifetime, ReleaseNamingAnotherWorldIsIgnored) {
  WorldHandle owner = MakeWorld();
  WorldHandle other = MakeWorld();
  PhysicsShape* shape = NewtonCreateBox(owner.get(), 1, 1, 1, nullptr);
  NewtonReleaseCollision(other.get(), shape);
  EXPECT_EQ(NewtonCreateBody(other.get(), shape), nullptr);
  EXPECT_NE(NewtonCreateBody(owner.get(), shape), nullptr);
  NewtonReleaseCollision(owner.get(), shape);
}

TEST(ShapeLifetime, TheWorldFreesShapesNobodyReleased) {
  // Checked by the sanitizer build's leak detection: a shape never released, one shared
  // by two bodies and one released in time all go with the world.
  WorldHandle world = MakeWorld();
  PhysicsShape* kept = NewtonCreateBox(world.get(), 1, 1, 1, nullptr);
  PhysicsShape* shared = NewtonCreateBox(world.get(), 2, 2, 2, nullptr);
  EXPECT_NE(NewtonCreateBody(world.get(), shared), nullptr);
  EXPECT_NE(NewtonCreateBody(world.get(), shared), nullptr);
  EXPECT_NE(NewtonCreateBody(world.get(), kept), nullptr);
  NewtonReleaseCollision(world.get(), shared);
  EXPECT_EQ(CaptureWorld(world.get()).size(), 3u);
}

}  // namespace
