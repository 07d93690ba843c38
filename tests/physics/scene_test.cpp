/*
 * Checks the exact calls BuildScene makes, against a physics fake that logs them. Build runs one
 * seeded scene and returns its log, while DrawsOf seeds the same generator and repeats the draws,
 * so a test can work out what the scene should have done with them. The log, the fake's bodies and
 * the generator are global state, so each test builds its own scene before it reads any of them.
 * The last test calls the force callback directly on a body of a built scene.
 */
#include "physics/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/null/call_log.h"
#include "platform/random.h"
#include "tests/fakes/recording_physics.h"

namespace {

using testing::ElementsAre;

// A non-null handle with no object behind it: it can be passed along and logged, but must never be
// dereferenced.
PhysicsWorld* const kWorld = reinterpret_cast<PhysicsWorld*>(0x1);

// Seeds whose scenes tests/physics/seeded_scene_test pins: 10, 15 and 6 cubes.
constexpr uint32_t kTenCubes = 1;
constexpr uint32_t kFifteenCubes = 4;
// The largest 32-bit seed, so the top of the range gets built too.
constexpr uint32_t kSixCubes = 4294967295u;

// Clears what an earlier scene left before seeding and building, so body and shape numbers start
// at 1 again. The result is a copy and outlives a later ClearCallLog.
std::vector<std::string> Build(uint32_t seed) {
  fake_physics::Reset();
  ClearCallLog();
  SeedRandom(seed);
  BuildScene(kWorld);
  return CallLog();
}

// The draws the scene takes from the seed, in the order it promises: the count below 10, then
// a, b, c, d below 4 for each cube.
struct Draws {
  // The raw draw, 0 to 9, not the number of cubes: 4 stands for 10 cubes.
  int32_t count;
  std::vector<std::array<int32_t, 4>> cubes;
};

Draws DrawsOf(uint32_t seed) {
  SeedRandom(seed);
  Draws draws{Random(10), {}};
  // A braced list is evaluated left to right, so the four draws land in a, b, c, d order; as plain
  // function arguments their order would be unspecified. The generator is left just after the
  // scene's last draw, which CountDrawGivesSixToFifteenCubes relies on.
  for (int32_t i = 0; i < 6 + draws.count; ++i) draws.cubes.push_back({Random(4), Random(4), Random(4), Random(4)});
  return draws;
}

// The calls of one name, in the order made.
std::vector<LoggedCall> CallsNamed(const std::string& name) {
  std::vector<LoggedCall> calls;
  for (const LoggedCall& call : LoggedCalls())
    if (call.name == name) calls.push_back(call);
  return calls;
}

// The x, y and z a NewtonBodySetMatrix call placed its body at: the last row's first three.
std::vector<std::string> PositionOf(const LoggedCall& setMatrix) {
  // Argument 0 is the body and 1 to 16 are the matrix, so the last row starts at 13; the end, 16,
  // is exclusive and leaves out the closing 1.
  return std::vector<std::string>(setMatrix.arguments.begin() + 13, setMatrix.arguments.begin() + 16);
}

// Counts lines that start with the prefix. End it with the bracket or comma after a name, or body1
// would also count body10.
int Count(const std::vector<std::string>& log, const std::string& prefix) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
    return line.rfind(prefix, 0) == 0;
  }));
}

// The floor first; then each cube's shape, body, release, mass, place and callback; the
// material last.
TEST(Scene, BuildsTheFloorThenEachCubeThenTheMaterial) {
  const std::vector<std::string> log = Build(kTenCubes);
  EXPECT_THAT(CallLogUntil("NewtonBodySetForceAndTorqueCallback(body2)"),
              ElementsAre("NewtonCreateBox(10,0.1,10,null)=shape1", "NewtonCreateBody(shape1)=body1",
                          "NewtonReleaseCollision(shape1)", "NewtonCreateBox(1,1,1,null)=shape2",
                          "NewtonCreateBody(shape2)=body2", "NewtonReleaseCollision(shape2)",
                          "NewtonBodySetMassMatrix(body2,10,10,10,10)",
                          "NewtonBodySetMatrix(body2,1,0,0,0,0,1,0,0,0,0,1,0,1,5,3,1)",
                          "NewtonBodySetForceAndTorqueCallback(body2)"));
  // The fake hands out group 7, and that same id has to come back for both materials of the pair.
  EXPECT_THAT(CallLogFrom("NewtonMaterialGetDefaultGroupID=7"),
              ElementsAre("NewtonMaterialGetDefaultGroupID=7", "NewtonMaterialSetDefaultElasticity(7,7,1)"));
  EXPECT_EQ(log.back(), "NewtonMaterialSetDefaultElasticity(7,7,1)") << "the material is the last step";
}

// Six more than the first draw, which is below 10; then four draws per cube and no more: the
// generator goes on where the scene's last draw left it.
TEST(Scene, CountDrawGivesSixToFifteenCubes) {
  for (const auto& [seed, cubes] : {std::pair{kSixCubes, 6}, std::pair{kFifteenCubes, 15}, std::pair{kTenCubes, 10}}) {
    const Draws draws = DrawsOf(seed);
    // Guards the table above: if a seed gave another count, the checks below would test the wrong
    // scene size.
    ASSERT_EQ(6 + draws.count, cubes) << "seed " << seed;
    // Taken straight after the replayed draws. Build seeds afresh, so the draw after it equals
    // this one only if the scene used equally many; the wide range makes a chance match very
    // unlikely.
    const int32_t next = Random(1 << 30);
    const std::vector<std::string> log = Build(seed);
    // The extra body is the floor.
    EXPECT_EQ(Count(log, "NewtonCreateBody("), 1 + cubes) << "seed " << seed;
    EXPECT_EQ(Count(log, "NewtonBodySetForceAndTorqueCallback("), cubes) << "seed " << seed;
    EXPECT_EQ(Random(1 << 30), next) << "seed " << seed << ": the scene took other than 1 + 4 * " << cubes
                                     << " draws";
  }
}

// x = a - b and z = c - d of each cube's own draws.
TEST(Scene, OffsetsAreDifferencesOfTheDraws) {
  for (const uint32_t seed : {kTenCubes, kFifteenCubes, kSixCubes}) {
    const Draws draws = DrawsOf(seed);
    Build(seed);
    const std::vector<LoggedCall> placements = CallsNamed("NewtonBodySetMatrix");
    ASSERT_EQ(placements.size(), draws.cubes.size()) << "seed " << seed;
    for (size_t i = 0; i < placements.size(); ++i) {
      const auto& [a, b, c, d] = draws.cubes[i];
      // Cube 0 is body2, since the floor is body1. For seed 1 its draws differ by 1 and 3, so the
      // arguments are body2, three identity rows, then 1, 5, 3, 1.
      std::vector<std::string> matrix{"body" + std::to_string(i + 2), "1", "0", "0", "0", "0", "1", "0", "0",
                                      "0",                            "0", "1", "0"};
      matrix.insert(matrix.end(), {std::to_string(a - b), ShortestReal(CubeStartHeight(int32_t(i))),
                                   std::to_string(c - d), "1"});
      EXPECT_EQ(placements[i].arguments, matrix) << "seed " << seed << ", cube " << i << ": upright, at its offset";
    }
  }
}

// The comparison is exact, with no tolerance, so a formula that piles up rounding, such as adding
// 1.2 over and over, can fail here.
TEST(Scene, CubeHeightsAreTheDoublesNearestTheDecimalValues) {
  const char* decimals[] = {"5.0", "6.2", "7.4", "8.6", "9.8", "11.0", "12.2", "13.4",
                            "14.6", "15.8", "17.0", "18.2", "19.4", "20.6", "21.8"};
  // Fifteen is the largest scene: six plus the highest draw, 9.
  for (int32_t i = 0; i < 15; ++i)
    EXPECT_EQ(CubeStartHeight(i), std::strtod(decimals[i], nullptr)) << "cube " << i;
}

// Uses the largest scene so that every height appears, each 1.2 above the one before.
TEST(Scene, EveryCubeStartsAtItsHeightInTheOrderBuilt) {
  Build(kFifteenCubes);
  std::vector<std::string> heights;
  for (const LoggedCall& placement : CallsNamed("NewtonBodySetMatrix")) heights.push_back(PositionOf(placement)[1]);
  EXPECT_THAT(heights, ElementsAre("5", "6.2", "7.4", "8.6", "9.8", "11", "12.2", "13.4", "14.6", "15.8", "17",
                                   "18.2", "19.4", "20.6", "21.8"));
}

TEST(Scene, EachShapeIsReleasedOnceRightAfterItsBodyExists) {
  const std::vector<std::string> log = Build(kFifteenCubes);
  // Holds the same calls as log, split into name and arguments, so one index serves both.
  const std::vector<LoggedCall>& calls = LoggedCalls();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name != "NewtonCreateBody") continue;
    const std::string& shape = calls[i].arguments[0];
    // Keeps the read of the next line below within the log.
    ASSERT_LT(i + 1, calls.size());
    EXPECT_EQ(log[i + 1], "NewtonReleaseCollision(" + shape + ")");
    EXPECT_EQ(Count(log, "NewtonReleaseCollision(" + shape + ")"), 1) << shape;
  }
}

TEST(Scene, TheFloorGetsNoMassMatrixOrCallback) {
  const std::vector<std::string> log = Build(kTenCubes);
  EXPECT_EQ(Count(log, "NewtonBodySetMassMatrix(body1,"), 0);
  EXPECT_EQ(Count(log, "NewtonBodySetMatrix(body1,"), 0);
  EXPECT_EQ(Count(log, "NewtonBodySetForceAndTorqueCallback(body1)"), 0);
  EXPECT_EQ(fake_physics::CallbackOf(1), nullptr);
  // Bodies are numbered from 1, so the last cube's number equals the body count and the bound is
  // inclusive.
  for (int body = 2; body <= fake_physics::BodyCount(); ++body) EXPECT_EQ(fake_physics::CallbackOf(body), ApplyGravity);
}

TEST(Gravity, ReadsTheMassAfreshAndSetsOnlyTheForce) {
  Build(kSixCubes);
  for (const auto& [mass, force] : {std::pair{10.0, "-100"}, std::pair{2.5, "-25"}}) {
    // The mass changes after the scene was built, so a callback that remembered the first mass
    // would still give -100 for 2.5 instead of -25. The inertias are 1, which shows up if one is
    // read in place of the mass.
    NewtonBodySetMassMatrix(fake_physics::Body(2), mass, 1, 1, 1);
    // Drops the mass call just made, leaving only what ApplyGravity does.
    ClearCallLog();
    ApplyGravity(fake_physics::Body(2));
    EXPECT_THAT(CallLog(), ElementsAre("NewtonBodyGetMassMatrix(body2)",
                                       std::string("NewtonBodySetForce(body2,0,") + force + ",0)"));
  }
}

}  // namespace
