// The demo's scene, built exactly as the program builds it, on a few fixed seeds: the
// cubes fall, end at rest on the floor, never pass through anything, and the same
// construction and steps always give the same poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "physics/scene.h"
#include "platform/random.h"
#include "tests/support/physics/scene_watch.h"
#include "tests/support/physics/test_bodies.h"

namespace {

WorldHandle BuildSeededScene(uint32_t seed) {
  WorldHandle world = MakeWorld();
  SeedRandom(seed);
  BuildScene(world.get());
  return world;
}

bool IsCube(const BodyState& state) { return state.mass > 0; }

PhysicsReal Lowest(const BodyState& state) {
  PhysicsReal lowest = INFINITY;
  for (const Face& face : state.faces)
    for (const Vec3& v : face.vertices) lowest = std::min(lowest, v.y);
  return lowest;
}

class DemoScene : public testing::TestWithParam<uint32_t> {};

TEST_P(DemoScene, CubesFallUnderTheirCallbacksForce) {
  WorldHandle world = BuildSeededScene(GetParam());
  const std::vector<BodyState> start = CaptureWorld(world.get());
  Simulate(world.get(), 0.015, 0.6);
  const std::vector<BodyState> now = CaptureWorld(world.get());
  ASSERT_EQ(now.size(), start.size());
  // Nothing has landed yet: each cube has dropped by about g t^2 / 2 = 1.8 m, straight down.
  for (size_t i = 0; i < now.size(); ++i) {
    const Vec3 moved = Centre(now[i]) - Centre(start[i]);
    if (!IsCube(now[i])) {
      EXPECT_EQ(Length(moved), 0) << "the floor moved";
      continue;
    }
    EXPECT_GT(-moved.y, 0.9 * 1.8);
    EXPECT_LT(-moved.y, 1.1 * 1.8);
    EXPECT_EQ(moved.x, 0);
    EXPECT_EQ(moved.z, 0);
  }
}

TEST_P(DemoScene, CubesEndAtRestOnTheFloorOrGoneOverItsEdge) {
  WorldHandle world = BuildSeededScene(GetParam());
  SceneWatch watch;
  StartWatch(watch, world.get());
  for (int frame = 0; frame < 20 * 70; ++frame) {
    NewtonUpdate(world.get(), 1.0 / 70);
    WatchFrame(watch, world.get(), 1.0 / 70);
  }
  EXPECT_LT(SettleTime(watch), 15.0) << "still moving in the last five seconds";
  // About one cube in a hundred tumbles off the floor (the settle report counts them over
  // many scenes); a scene that scattered its pile would lose several.
  EXPECT_LE(LostCubes(watch), 1);
  for (const BodyState& state : watch.last) {
    if (!IsCube(state)) continue;
    const Vec3 centre = Centre(state);
    if (IsLost(state)) {
      EXPECT_GT(std::max(std::fabs(centre.x), std::fabs(centre.z)), 5.0) << "fell through the floor";
      continue;
    }
    // Resting on the floor's top (y = 0.05) or on other cubes, never sunk into it.
    EXPECT_GT(Lowest(state), 0.05 - 0.01);
    EXPECT_LT(std::fabs(centre.x), 5.0);
    EXPECT_LT(std::fabs(centre.z), 5.0);
  }
}

TEST_P(DemoScene, ImpactsStayShallowAndNothingPassesThrough) {
  // Landing at up to about 21 m/s, at the demo's usual step and at the longest.
  for (const PhysicsReal step : {0.015, 0.1}) {
    SCOPED_TRACE(testing::Message() << "frame step " << step);
    WorldHandle world = BuildSeededScene(GetParam());
    SceneWatch watch;
    StartWatch(watch, world.get());
    const int frames = static_cast<int>(20 / step + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
      NewtonUpdate(world.get(), step);
      WatchFrame(watch, world.get(), step);
    }
    EXPECT_EQ(watch.tunnellingEvents, 0);
    EXPECT_LE(watch.deepestIntoFloor, 0.02);
    EXPECT_LE(watch.deepestIntoCube, 0.02);
  }
}

TEST_P(DemoScene, SameConstructionAndStepsGiveBitIdenticalPoses) {
  // Two worlds alive at once and stepped alternately: no state is shared between them.
  WorldHandle first = BuildSeededScene(GetParam());
  WorldHandle second = BuildSeededScene(GetParam());
  const PhysicsReal steps[] = {0.015, 0.1, 1.0 / 70, 0.0143, 0.02};
  for (int frame = 0; frame < 600; ++frame) {
    const PhysicsReal step = steps[frame % 5];
    NewtonUpdate(first.get(), step);
    NewtonUpdate(second.get(), step);
    if (frame % 50 != 0) continue;
    const std::vector<BodyState> a = CaptureWorld(first.get());
    const std::vector<BodyState> b = CaptureWorld(second.get());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
      ASSERT_EQ(std::memcmp(a[i].faces, b[i].faces, sizeof a[i].faces), 0) << "frame " << frame << " body " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DemoScene, testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

}  // namespace
