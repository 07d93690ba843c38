// The scene a seed builds with the real generator, pinned: the same on every platform and with
// every standard library, so a replay of the demo's scene is the same everywhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/scene.h"
#include "platform/null/call_log.h"
#include "platform/random.h"
#include "tests/fakes/recording_physics.h"
#include "tests/support/table_case.h"

namespace {

PhysicsWorld* const kWorld = reinterpret_cast<PhysicsWorld*>(0x1);

// Each cube's sideways offset, "x,z", in the order the cubes were placed.
std::vector<std::string> OffsetsOfTheSceneOf(uint32_t seed) {
  fake_physics::Reset();
  ClearCallLog();
  SeedRandom(seed);
  BuildScene(kWorld);
  std::vector<std::string> offsets;
  for (const LoggedCall& call : LoggedCalls())
    if (call.name == "NewtonBodySetMatrix") offsets.push_back(call.arguments[13] + "," + call.arguments[15]);
  return offsets;
}

struct SeededScene : TableCase {
  uint32_t seed;
  std::vector<std::string> offsets;
};

class SeededScenes : public testing::TestWithParam<SeededScene> {};

TEST_P(SeededScenes, AreTheScenesTheSeedAlwaysBuilt) {
  EXPECT_THAT(OffsetsOfTheSceneOf(GetParam().seed), testing::ElementsAreArray(GetParam().offsets));
}

// Seeds the replays and the settle report use, the ends of the seeds' range, and the seeds
// tests/physics/scene_test builds its scenes of 6, 10 and 15 cubes from.
INSTANTIATE_TEST_SUITE_P(
    Seeds, SeededScenes,
    testing::Values(SeededScene{{"seed_0"}, 0, {"0,1", "1,2", "0,0", "-2,-3", "0,-2", "1,-1", "-2,3", "1,2", "-2,0", "-3,0", "-2,2"}},
                    SeededScene{{"seed_1"}, 1, {"1,3", "-1,3", "0,1", "0,1", "1,2", "-1,2", "-2,0", "0,2", "-1,1", "3,0"}},
                    SeededScene{{"seed_42"}, 42, {"0,-2", "1,2", "1,0", "-2,-1", "-2,2", "-3,-1", "3,0", "3,1", "0,-1"}},
                    SeededScene{{"fifteen_cubes"},
                                4,
                                {"1,-3", "1,0", "2,-3", "0,1", "2,-1", "0,-1", "-2,2", "-1,3", "1,1", "-1,2", "-3,-3",
                                 "0,1", "1,-2", "0,1", "2,1"}},
                    SeededScene{{"seed_20240611"},
                                20240611,
                                {"3,0", "0,1", "0,1", "-3,0", "-1,1", "2,0", "-1,-2", "2,2", "2,1", "-2,1", "0,-1"}},
                    SeededScene{{"largest_seed"}, 4294967295u, {"-3,-1", "-1,3", "-2,0", "2,-1", "-2,-1", "2,2"}}),
    CaseName);

}  // namespace
