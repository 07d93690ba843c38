// Worlds: creation and teardown, body iteration, calls made from inside callbacks, and
// the world's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/scene.h"
#include "tests/physics/test_bodies.h"

namespace {

// Shared by both hooks, which are plain function pointers and can carry no state of their own.
int allocatorCalls = 0;
// Hands back null, not memory: the hook is there to be counted, not to serve an allocation.
void* CountingAlloc(int32_t) {
  ++allocatorCalls;
  return nullptr;
}
void CountingFree(void*, int32_t) { ++allocatorCalls; }

TEST(World, IgnoresTheAllocatorHooks) {
  allocatorCalls = 0;
  // A raw pointer rather than a WorldHandle, because the world has to be destroyed before the
  // count is read; that way teardown is covered as well as creation, adding bodies and stepping.
  PhysicsWorld* world = NewtonCreate(CountingAlloc, CountingFree);
  ASSERT_NE(world, nullptr);
  AddFloor(world);
  AddFallingCube(world, {0, 2, 0});
  Simulate(world, 0.1, 1);
  NewtonDestroy(world);
  EXPECT_EQ(allocatorCalls, 0);
}

// The iteration callback receives only the body, so visits are collected here. Clear it before
// each pass, or the previous pass's bodies stay in front.
std::vector<PhysicsBody*> visited;
void Visit(PhysicsBody* body) { visited.push_back(body); }

TEST(BodyIteration, VisitsEveryBodyOnceInCreationOrder) {
  WorldHandle world = MakeWorld();
  std::vector<PhysicsBody*> created;
  created.push_back(AddFloor(world.get()));
  for (int i = 0; i < 5; ++i) created.push_back(AddFallingCube(world.get(), {0, 2.0 + 1.2 * i, 0}));
  created.push_back(AddFixedBox(world.get(), {1, 1, 1}, {4, 0, 0}));

  visited.clear();
  NewtonWorldForEachBodyDo(world.get(), Visit);
  EXPECT_EQ(visited, created);
  // Neither stepping, nor sleeping, nor new masses (which take bodies out of Bullet's
  // world and back) reorder it.
  Simulate(world.get(), 0.1, 6);
  // One body that was already falling and one that was added as fixed both get a new mass, from
  // the start and the end of the order.
  NewtonBodySetMassMatrix(created[1], 1, 1, 1, 1);
  NewtonBodySetMassMatrix(created.back(), 1, 1, 1, 1);
  visited.clear();
  NewtonWorldForEachBodyDo(world.get(), Visit);
  EXPECT_EQ(visited, created);
}

PhysicsWorld* growingWorld = nullptr;
// Adds one body per visit, so a pass that also visited the new bodies would never end.
void VisitAndAddABody(PhysicsBody* body) {
  visited.push_back(body);
  AddFixedBox(growingWorld, {1, 1, 1}, {0, 0, 0});
}

TEST(BodyIteration, BodiesAddedDuringAPassWaitForTheNext) {
  WorldHandle world = MakeWorld();
  growingWorld = world.get();
  AddFloor(world.get());
  AddFloor(world.get());
  visited.clear();
  NewtonWorldForEachBodyDo(world.get(), VisitAndAddABody);
  // Two floors give two visits, and each visit adds a box, which makes the four bodies counted
  // next.
  EXPECT_EQ(visited.size(), 2u);
  EXPECT_EQ(CaptureWorld(world.get()).size(), 4u);
}

PhysicsBody* spawned = nullptr;
void PullAndSpawnOnce(PhysicsBody* body) {
  ApplyGravity(body);
  // The callback runs on every substep, so the null check limits it to one new cube. That cube
  // starts at x = 5, clear of the box at x = 0.
  if (!spawned) spawned = AddFallingCube(growingWorld, {5, 10, 0});
}

TEST(BodyIteration, BodiesCreatedDuringAnUpdateStartMovingAtTheNext) {
  WorldHandle world = MakeWorld();
  growingWorld = world.get();
  spawned = nullptr;
  AddMovingBox(world.get(), {1, 1, 1}, {0, 10, 0}, 1, 1, PullAndSpawnOnce);
  NewtonUpdate(world.get(), 0.1);
  ASSERT_NE(spawned, nullptr);
  // Exactly its starting height: the cube was created partway through the update and took no part
  // in the remaining substeps.
  EXPECT_EQ(CentreOf(spawned).y, 10.0);
  EXPECT_EQ(CaptureWorld(world.get()).size(), 2u);
  NewtonUpdate(world.get(), 0.1);
  EXPECT_LT(CentreOf(spawned).y, 10.0);
}

// Calls that would pull the world out from under a running update or iteration.
PhysicsWorld* reentered = nullptr;
// Shows that the callbacks really ran; without it, a case whose callback was never reached would
// pass.
int reentrantCalls = 0;
void DestroyFromCallback(PhysicsBody*) {
  ++reentrantCalls;
  NewtonDestroy(reentered);
}
void DestroyFromPolygon(PhysicsBody*, int32_t, const PhysicsReal*) {
  ++reentrantCalls;
  NewtonDestroy(reentered);
}
void DestroyFromPolygonIteration(PhysicsBody* body) { NewtonBodyForEachPolygonDo(body, DestroyFromPolygon); }
void UpdateFromCallback(PhysicsBody* body) {
  ++reentrantCalls;
  NewtonUpdate(reentered, 0.1);
  // Still applies the force, so the cube keeps falling in the outer update.
  ApplyGravity(body);
}

// One way to make a forbidden call: run sets it off on a world holding a floor and one cube, and
// expectedCalls is how often the callback must be entered.
struct Reentry {
  const char* name;
  void (*run)(PhysicsWorld* world);
  int expectedCalls;
};

class CallsFromCallbacks : public testing::TestWithParam<Reentry> {};

TEST_P(CallsFromCallbacks, AreIgnoredAndTheWorldCarriesOn) {
  // Destroyed or re-entered for real, the sanitizer build would report a use after free.
  WorldHandle world = MakeWorld();
  // The callbacks act on this world, so it has to be set before run.
  reentered = world.get();
  reentrantCalls = 0;
  AddFloor(world.get());
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 10, 0});
  GetParam().run(world.get());
  EXPECT_EQ(reentrantCalls, GetParam().expectedCalls);
  // Two of the cases leave their own callback on the cube. Gravity is put back so that the update
  // below is an ordinary one, and the cube's fall shows the world still works.
  NewtonBodySetForceAndTorqueCallback(cube, ApplyGravity);
  const PhysicsReal before = CentreOf(cube).y;
  NewtonUpdate(world.get(), 0.1);
  EXPECT_LT(CentreOf(cube).y, before);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallsFromCallbacks,
    testing::Values(Reentry{"destroy_in_body_iteration",
                            [](PhysicsWorld* w) { NewtonWorldForEachBodyDo(w, DestroyFromCallback); }, 2},
                    Reentry{"destroy_in_polygon_iteration",
                            [](PhysicsWorld* w) { NewtonWorldForEachBodyDo(w, DestroyFromPolygonIteration); }, 12},
                    Reentry{"destroy_in_force_callback",
                            [](PhysicsWorld* w) {
                              // The floor gets the callback too, yet 12 calls are expected, not
                              // 24: an update of 0.1 takes 12 substeps, and only the cube's
                              // callback runs in them.
                              NewtonWorldForEachBodyDo(w, [](PhysicsBody* b) {
                                NewtonBodySetForceAndTorqueCallback(b, DestroyFromCallback);
                              });
                              NewtonUpdate(w, 0.1);
                            },
                            12},
                    // The nested update would add 12 substeps of its own.
                    Reentry{"update_in_force_callback",
                            [](PhysicsWorld* w) {
                              NewtonWorldForEachBodyDo(w, [](PhysicsBody* b) {
                                NewtonBodySetForceAndTorqueCallback(b, UpdateFromCallback);
                              });
                              NewtonUpdate(w, 0.1);
                            },
                            12}),
    [](const testing::TestParamInfo<Reentry>& info) { return info.param.name; });

// The edge of the world is 100 from the origin on every axis.
int pushes = 0;
// Set by the test before the world is stepped, because the force callback is given nothing but the
// body.
PhysicsReal pushDirection[3];
void PushHard(PhysicsBody* body) {
  ++pushes;
  const PhysicsReal force[3] = {1000 * pushDirection[0], 1000 * pushDirection[1], 1000 * pushDirection[2]};
  NewtonBodySetForce(body, force);
}

class WorldEdge : public testing::TestWithParam<Vec3> {};

TEST_P(WorldEdge, StopsABodyThatLeavesAndKeepsIt) {
  const Vec3 direction = GetParam();
  pushDirection[0] = direction.x;
  pushDirection[1] = direction.y;
  pushDirection[2] = direction.z;
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 1, 1, PushHard);
  Simulate(world.get(), 0.1, 2);

  const Vec3 stoppedAt = CentreOf(body);
  // The distance travelled along the push, positive for negative directions too: a body at y =
  // -101 pushed along (0, -1, 0) gives 101.
  const PhysicsReal along = Dot(stoppedAt, direction);
  EXPECT_GT(along, 100);
  // Stopped within one substep of crossing: at 1000 m/s^2 it moves under 2 m per substep.
  EXPECT_LT(along, 102);
  // Counting starts again once the body has stopped, so zero after another second means its force
  // callback is no longer called at all.
  pushes = 0;
  Simulate(world.get(), 0.1, 1);
  EXPECT_EQ(pushes, 0);
  // Compared with exactly zero: the body must not drift or coast on. It also stays in the world,
  // as the count of one shows.
  EXPECT_EQ(Length(CentreOf(body) - stoppedAt), 0);
  EXPECT_EQ(CaptureWorld(world.get()).size(), 1u);

  // Placed back inside, it moves again.
  PlaceAt(body, {0, 0, 0});
  NewtonUpdate(world.get(), 0.1);
  // One push for each of the 12 substeps in 0.1, so the body takes part from the first substep
  // after being placed back.
  EXPECT_EQ(pushes, 12);
  EXPECT_GT(Dot(CentreOf(body), direction), 0);
}

// Covers all three axes and both signs, so a check that missed an axis or looked only at positive
// coordinates would fail.
INSTANTIATE_TEST_SUITE_P(Directions, WorldEdge,
                         testing::Values(Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{-1, 0, 0}));

// Here the body never crosses the edge, since it starts 50 beyond it. In one second a free cube
// would fall about 5, so an unchanged height shows it was not stepped.
TEST(WorldEdge, ABodyPlacedOutsideNeverMoves) {
  WorldHandle world = MakeWorld();
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 150, 0});
  Simulate(world.get(), 0.1, 1);
  EXPECT_EQ(CentreOf(cube).y, 150.0);
}

}  // namespace
