// Worlds: creation and teardown, body iteration, calls made from inside callbacks, and
// the world's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics/scene.h"
#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

int allocatorCalls = 0;
void* CountingAlloc(int32_t) {
  ++allocatorCalls;
  return nullptr;
}
void CountingFree(void*, int32_t) { ++allocatorCalls; }

TEST(World, IgnoresTheAllocatorHooks) {
  allocatorCalls = 0;
  PhysicsWorld* world = NewtonCreate(CountingAlloc, CountingFree);
  ASSERT_NE(world, nullptr);
  AddFloor(world);
  AddFallingCube(world, {0, 2, 0});
  Simulate(world, 0.1, 1);
  NewtonDestroy(world);
  EXPECT_EQ(allocatorCalls, 0);
}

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
  NewtonBodySetMassMatrix(created[1], 1, 1, 1, 1);
  NewtonBodySetMassMatrix(created.back(), 1, 1, 1, 1);
  visited.clear();
  NewtonWorldForEachBodyDo(world.get(), Visit);
  EXPECT_EQ(visited, created);
}

PhysicsWorld* growingWorld = nullptr;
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
  EXPECT_EQ(visited.size(), 2u);
  EXPECT_EQ(CaptureWorld(world.get()).size(), 4u);
}

PhysicsBody* spawned = nullptr;
void PullAndSpawnOnce(PhysicsBody* body) {
  ApplyGravity(body);
  if (!spawned) spawned = AddFallingCube(growingWorld, {5, 10, 0});
}

TEST(BodyIteration, BodiesCreatedDuringAnUpdateStartMovingAtTheNext) {
  WorldHandle world = MakeWorld();
  growingWorld = world.get();
  spawned = nullptr;
  AddMovingBox(world.get(), {1, 1, 1}, {0, 10, 0}, 1, 1, PullAndSpawnOnce);
  NewtonUpdate(world.get(), 0.1);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(CentreOf(spawned).y, 10.0);
  EXPECT_EQ(CaptureWorld(world.get()).size(), 2u);
  NewtonUpdate(world.get(), 0.1);
  EXPECT_LT(CentreOf(spawned).y, 10.0);
}

// Calls that would pull the world out from under a running update or iteration: each
// callback makes one such call on its own world.
PhysicsWorld* reentered = nullptr;
void (*reentrantCall)(PhysicsWorld* world) = nullptr;
int reentrantCalls = 0;
void CallAgain() {
  ++reentrantCalls;
  reentrantCall(reentered);
}
void CallFromBody(PhysicsBody*) { CallAgain(); }
void CallFromPolygon(PhysicsBody*, int32_t, const PhysicsReal*) { CallAgain(); }
void CallFromEachPolygon(PhysicsBody* body) { NewtonBodyForEachPolygonDo(body, CallFromPolygon); }
void CallAndPull(PhysicsBody* body) {
  CallAgain();
  ApplyGravity(body);
}

void UpdateWorld(PhysicsWorld* world) { NewtonUpdate(world, 0.1); }
void DestroyWorld(PhysicsWorld* world) { NewtonDestroy(world); }

void InBodyIteration(PhysicsWorld* world) { NewtonWorldForEachBodyDo(world, CallFromBody); }
void InPolygonIteration(PhysicsWorld* world) { NewtonWorldForEachBodyDo(world, CallFromEachPolygon); }
void InForceCallback(PhysicsWorld* world) {
  NewtonWorldForEachBodyDo(world, [](PhysicsBody* b) { NewtonBodySetForceAndTorqueCallback(b, CallAndPull); });
  NewtonUpdate(world, 0.1);
}

struct Reentry : TableCase {
  void (*call)(PhysicsWorld* world);
  void (*site)(PhysicsWorld* world);
  int expectedCalls;
  bool siteUpdates;
};

class CallsFromCallbacks : public testing::TestWithParam<Reentry> {};

void ExpectSamePoses(const PhysicsWorld* a, const PhysicsWorld* b) {
  const std::vector<BodyState> first = CaptureWorld(a);
  const std::vector<BodyState> second = CaptureWorld(b);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(std::memcmp(first[i].faces, second[i].faces, sizeof first[i].faces), 0) << "body " << i;
}

TEST_P(CallsFromCallbacks, AreIgnoredAndTheWorldCarriesOn) {
  // Destroyed or re-entered for real, the sanitizer build would report a use after free,
  // and a nested update would leave the world ahead of an untouched twin.
  WorldHandle world = MakeWorld();
  WorldHandle twin = MakeWorld();
  for (PhysicsWorld* w : {world.get(), twin.get()}) {
    AddFloor(w);
    AddFallingCube(w, {0, 10, 0});
  }
  reentered = world.get();
  reentrantCall = GetParam().call;
  reentrantCalls = 0;
  GetParam().site(world.get());
  if (GetParam().siteUpdates) UpdateWorld(twin.get());
  EXPECT_EQ(reentrantCalls, GetParam().expectedCalls);
  ExpectSamePoses(world.get(), twin.get());

  NewtonWorldForEachBodyDo(world.get(), [](PhysicsBody* b) { NewtonBodySetForceAndTorqueCallback(b, ApplyGravity); });
  const PhysicsReal before = CentreOf(CaptureWorld(world.get())[1].body).y;
  UpdateWorld(world.get());
  UpdateWorld(twin.get());
  EXPECT_LT(CentreOf(CaptureWorld(world.get())[1].body).y, before);
  ExpectSamePoses(world.get(), twin.get());
}

// Two bodies, six faces each; the falling cube's callback runs once in each substep of 0.1 s.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallsFromCallbacks,
    testing::Values(Reentry{"destroy_in_body_iteration", DestroyWorld, InBodyIteration, 2, false},
                    Reentry{"update_in_body_iteration", UpdateWorld, InBodyIteration, 2, false},
                    Reentry{"destroy_in_polygon_iteration", DestroyWorld, InPolygonIteration, 2 * 6, false},
                    Reentry{"update_in_polygon_iteration", UpdateWorld, InPolygonIteration, 2 * 6, false},
                    Reentry{"destroy_in_force_callback", DestroyWorld, InForceCallback, CoarseSubsteps(0.1), true},
                    Reentry{"update_in_force_callback", UpdateWorld, InForceCallback, CoarseSubsteps(0.1), true}),
    CaseName);

// The edge of the world is 100 from the origin on every axis.
int pushes = 0;
PhysicsReal pushDirection[3];
void PushHard(PhysicsBody* body) {
  ++pushes;
  const PhysicsReal force[3] = {1000 * pushDirection[0], 1000 * pushDirection[1], 1000 * pushDirection[2]};
  NewtonBodySetForce(body, force);
}

struct Crossing : TableCase {
  Vec3 direction;
};

class WorldEdge : public testing::TestWithParam<Crossing> {};

TEST_P(WorldEdge, StopsABodyThatLeavesAndKeepsIt) {
  const Vec3 direction = GetParam().direction;
  pushDirection[0] = direction.x;
  pushDirection[1] = direction.y;
  pushDirection[2] = direction.z;
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {0, 0, 0}, 1, 1, PushHard);
  Simulate(world.get(), 0.1, 2);

  const Vec3 stoppedAt = CentreOf(body);
  const PhysicsReal along = Dot(stoppedAt, direction);
  EXPECT_GT(along, 100);
  // Stopped within one substep of crossing: at 1000 m/s^2 it moves under 2 m per substep.
  EXPECT_LT(along, 102);
  pushes = 0;
  Simulate(world.get(), 0.1, 1);
  EXPECT_EQ(pushes, 0);
  EXPECT_EQ(Length(CentreOf(body) - stoppedAt), 0);
  EXPECT_EQ(CaptureWorld(world.get()).size(), 1u);

  // Placed back inside, it moves again.
  PlaceAt(body, {0, 0, 0});
  NewtonUpdate(world.get(), 0.1);
  EXPECT_EQ(pushes, CoarseSubsteps(0.1));
  EXPECT_GT(Dot(CentreOf(body), direction), 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, WorldEdge,
                         testing::Values(Crossing{"plus_x", {1, 0, 0}}, Crossing{"minus_y", {0, -1, 0}},
                                         Crossing{"plus_z", {0, 0, 1}}, Crossing{"minus_x", {-1, 0, 0}}),
                         CaseName);

void PushAtTheLargestForce(PhysicsBody* body) {
  // 1e4 times the mass of 1 on every axis.
  const PhysicsReal force[3] = {1e4, 1e4, 1e4};
  NewtonBodySetForce(body, force);
}

TEST(WorldEdge, ABodyPushedAsHardAsAllowedStopsWithinTwentyMetres) {
  // From one corner of the world towards the other, 200 m on each axis: about 2000 m/s
  // at the edge, under 17 m in the substep that crosses it.
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddMovingBox(world.get(), {1, 1, 1}, {-100, -100, -100}, 1, 1, PushAtTheLargestForce);
  Simulate(world.get(), 0.1, 1);
  const Vec3 stoppedAt = CentreOf(body);
  for (const PhysicsReal coordinate : {stoppedAt.x, stoppedAt.y, stoppedAt.z}) {
    EXPECT_GT(coordinate, 100);
    EXPECT_LT(coordinate, 120);
  }
}

TEST(WorldEdge, ABodyPlacedOutsideNeverMoves) {
  WorldHandle world = MakeWorld();
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 150, 0});
  Simulate(world.get(), 0.1, 1);
  EXPECT_EQ(CentreOf(cube).y, 150.0);
}

}  // namespace
