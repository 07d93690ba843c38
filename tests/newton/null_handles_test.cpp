// Null handles and null pointers: every call is a no-op, and the getters write zeros.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

// ADD_FAILURE records the failure without ending the test, so the checks that follow the call
// still run and show whether the world changed too.
void NeverCalled(PhysicsBody*) { ADD_FAILURE() << "callback ran for a null handle"; }
void NeverCalledPolygon(PhysicsBody*, int32_t, const PhysicsReal*) {
  ADD_FAILURE() << "polygon callback ran for a null handle";
}

// One row of the table. The call is handed all three live handles and picks the ones its null case
// needs, so rows with different signatures can share a single test body. The string that opens
// each row initialises the TableCase base.
struct NullCall : TableCase {
  std::function<void(PhysicsWorld* world, PhysicsBody* body, PhysicsShape* shape)> call;
};

class NullArguments : public testing::TestWithParam<NullCall> {};

// Each call gets a null where a handle or pointer belongs; the real world, body and shape
// it may also be given must come through untouched.
TEST_P(NullArguments, DoNothing) {
  // The order matters here: the floor goes in first and the cube second, which is why the cube is
  // read as entry 1 of the capture further down.
  WorldHandle world = MakeWorld();
  AddFloor(world.get());
  PhysicsBody* body = AddFallingCube(world.get(), {0, 5, 0});
  // This shape belongs to no body yet. The test holds it itself, so a call that wrongly released
  // it would spoil the body creation at the end.
  PhysicsShape* shape = NewtonCreateBox(world.get(), 1, 1, 1, nullptr);
  const std::vector<BodyState> before = CaptureWorld(world.get());

  GetParam().call(world.get(), body, shape);

  const std::vector<BodyState> after = CaptureWorld(world.get());
  // This has to be an ASSERT: the loop below indexes both captures by the size of the second, and
  // would read past the end of the first if a body had been added.
  ASSERT_EQ(after.size(), before.size());
  // The comparison is with exactly 0, without a tolerance. No update is run by the test between
  // the captures, so even the cube hanging at height 5 has no reason to move.
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(LargestVertexMove(before[i], after[i]), 0);
  // Vertex positions say nothing about mass, so a mass call that reached the cube would go unseen
  // by the loop above.
  EXPECT_EQ(after[1].mass, 10);
  // The shape is still there and still the caller's.
  EXPECT_NE(NewtonCreateBody(world.get(), shape), nullptr);
  // This gives up the test's own hold on the shape. Had the row that passes this shape with a null
  // world released it, this would be a second release.
  NewtonReleaseCollision(world.get(), shape);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NullArguments,
    testing::Values(
        NullCall{"destroy", [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) { NewtonDestroy(nullptr); }},
        NullCall{"create_box", [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) {
                   EXPECT_EQ(NewtonCreateBox(nullptr, 1, 1, 1, nullptr), nullptr);
                 }},
        NullCall{"release_null_world",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape* s) { NewtonReleaseCollision(nullptr, s); }},
        NullCall{"release_null_shape",
                 [](PhysicsWorld* w, PhysicsBody*, PhysicsShape*) { NewtonReleaseCollision(w, nullptr); }},
        NullCall{"create_body_null_world",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape* s) { EXPECT_EQ(NewtonCreateBody(nullptr, s), nullptr); }},
        NullCall{"create_body_null_shape",
                 [](PhysicsWorld* w, PhysicsBody*, PhysicsShape*) { EXPECT_EQ(NewtonCreateBody(w, nullptr), nullptr); }},
        NullCall{"set_mass",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) { NewtonBodySetMassMatrix(nullptr, 1, 1, 1, 1); }},
        NullCall{"set_matrix_null_body",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) {
                   // The identity placement is a valid matrix, so the null body is the only reason
                   // left for the call to do nothing.
                   const PhysicsReal m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                   NewtonBodySetMatrix(nullptr, m);
                 }},
        NullCall{"set_matrix_null_matrix",
                 [](PhysicsWorld*, PhysicsBody* b, PhysicsShape*) { NewtonBodySetMatrix(b, nullptr); }},
        NullCall{"set_callback",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) {
                   NewtonBodySetForceAndTorqueCallback(nullptr, NeverCalled);
                 }},
        NullCall{"set_force_null_body",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) {
                   // The force is not zero, for the same reason: only the handle is wrong.
                   const PhysicsReal f[3] = {0, 1, 0};
                   NewtonBodySetForce(nullptr, f);
                 }},
        NullCall{"set_force_null_force",
                 [](PhysicsWorld*, PhysicsBody* b, PhysicsShape*) { NewtonBodySetForce(b, nullptr); }},
        NullCall{"set_elasticity",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) {
                   NewtonMaterialSetDefaultElasticity(nullptr, 0, 0, 0.5);
                 }},
        NullCall{"update", [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) { NewtonUpdate(nullptr, 0.1); }},
        NullCall{"body_iteration_null_world",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) { NewtonWorldForEachBodyDo(nullptr, NeverCalled); }},
        NullCall{"body_iteration_null_callback",
                 [](PhysicsWorld* w, PhysicsBody*, PhysicsShape*) { NewtonWorldForEachBodyDo(w, nullptr); }},
        NullCall{"polygons_null_body",
                 [](PhysicsWorld*, PhysicsBody*, PhysicsShape*) {
                   NewtonBodyForEachPolygonDo(nullptr, NeverCalledPolygon);
                 }},
        NullCall{"polygons_null_callback",
                 [](PhysicsWorld*, PhysicsBody* b, PhysicsShape*) { NewtonBodyForEachPolygonDo(b, nullptr); }}),
    CaseName);

TEST(NullGetters, MassMatrixOfNoBodyIsAllZeros) {
  // The 7s are there to be overwritten. Starting from 0, a getter that returned early without
  // writing would pass.
  PhysicsReal mass = 7, ixx = 7, iyy = 7, izz = 7;
  NewtonBodyGetMassMatrix(nullptr, &mass, &ixx, &iyy, &izz);
  EXPECT_EQ(mass, 0.0);
  EXPECT_EQ(ixx, 0.0);
  EXPECT_EQ(iyy, 0.0);
  EXPECT_EQ(izz, 0.0);
}

TEST(NullGetters, NullOutputsAreSkipped) {
  WorldHandle world = MakeWorld();
  // Mass 3 and inertia 4 differ, so the getter cannot pass by writing the mass into the inertia's
  // slot.
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 3, 4, nullptr);
  PhysicsReal iyy = 0;
  NewtonBodyGetMassMatrix(body, nullptr, nullptr, &iyy, nullptr);
  EXPECT_EQ(iyy, 4.0);
}

TEST(NullGetters, DefaultGroupOfNoWorldIsZero) { EXPECT_EQ(NewtonMaterialGetDefaultGroupID(nullptr), 0); }

}  // namespace
