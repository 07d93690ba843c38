// Finite inputs that once made poses that were not finite, and passed them on through
// contact: each is refused now, so the world, the body's neighbour included, goes on
// exactly as a twin that never got it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics/scene.h"
#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

void PullThenPushHard(PhysicsBody* body) {
  ApplyGravity(body);
  const PhysicsReal push[3] = {-1e308, 0, 0};
  NewtonBodySetForce(body, push);
}

struct HostileCase : TableCase {
  void (*apply)(PhysicsBody* body);
};

class FiniteInputsOutOfRange : public testing::TestWithParam<HostileCase> {};

bool AllFinite(const BodyState& state) {
  for (const Face& face : state.faces)
    for (const Vec3& v : face.vertices)
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  return true;
}

TEST_P(FiniteInputsOutOfRange, LeaveTheBodyAndItsNeighbourAsATwinWithout) {
  // A cube at rest on the floor, and the cube the input reaches landing on it.
  WorldHandle world = MakeWorld();
  WorldHandle twin = MakeWorld();
  PhysicsBody* subject = nullptr;
  PhysicsBody* twinSubject = nullptr;
  for (PhysicsWorld* w : {world.get(), twin.get()}) {
    AddFloor(w);
    AddFallingCube(w, {0, 0.55, 0});
    (w == world.get() ? subject : twinSubject) = AddFallingCube(w, {0.3, 2, 0.2});
  }
  GetParam().apply(subject);
  // Past every update at which the reported cases had turned.
  for (int frame = 0; frame < 120; ++frame) {
    NewtonUpdate(world.get(), 1.0 / 60);
    NewtonUpdate(twin.get(), 1.0 / 60);
    const std::vector<BodyState> bodies = CaptureWorld(world.get());
    const std::vector<BodyState> twins = CaptureWorld(twin.get());
    ASSERT_EQ(bodies.size(), twins.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
      ASSERT_TRUE(AllFinite(bodies[i])) << "frame " << frame << " body " << i;
      ASSERT_EQ(std::memcmp(bodies[i].faces, twins[i].faces, sizeof bodies[i].faces), 0)
          << "frame " << frame << " body " << i;
    }
  }
  // The two cubes did meet: the subject rests on its neighbour.
  EXPECT_GT(CentreOf(twinSubject).y, 1.2);
}

// Each once turned the body's pose to NaN: the masses on the first update, the inertia
// after 43, the huge pair after 27 and the cube under it with them. The force carried the
// body to 1e302, far past the world's edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, FiniteInputsOutOfRange,
    testing::Values(
        HostileCase{"subnormal_mass", [](PhysicsBody* b) { NewtonBodySetMassMatrix(b, 4.9e-324, 10, 10, 10); }},
        HostileCase{"tiny_mass", [](PhysicsBody* b) { NewtonBodySetMassMatrix(b, 1e-310, 10, 10, 10); }},
        HostileCase{"subnormal_inertia",
                    [](PhysicsBody* b) { NewtonBodySetMassMatrix(b, 10, 4.9e-324, 4.9e-324, 4.9e-324); }},
        HostileCase{"huge_mass_and_inertia", [](PhysicsBody* b) { NewtonBodySetMassMatrix(b, 1e308, 1e308, 1e308, 1e308); }},
        HostileCase{"huge_force", [](PhysicsBody* b) { NewtonBodySetForceAndTorqueCallback(b, PullThenPushHard); }}),
    CaseName);

}  // namespace
