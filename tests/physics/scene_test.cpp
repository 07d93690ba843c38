#include "physics/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fakes/recording_physics.h"
#include "tests/fakes/scripted_random.h"
#include "tests/support/call_log.h"

namespace {

using testing::ElementsAre;

PhysicsWorld* const kWorld = reinterpret_cast<PhysicsWorld*>(0x1);

std::vector<std::string> Build(std::vector<int32_t> draws) {
  fake_physics::Reset();
  ClearCallLog();
  scripted_random::Script(std::move(draws));
  BuildScene(kWorld);
  return CallLog();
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
  return std::vector<std::string>(setMatrix.arguments.begin() + 13, setMatrix.arguments.begin() + 16);
}

int Count(const std::vector<std::string>& log, const std::string& prefix) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
    return line.rfind(prefix, 0) == 0;
  }));
}

TEST(Scene, BuildsTheFloorThenEachCubeThenTheMaterial) {
  // Count draw 0: six cubes. Cube 0 draws a=3, b=1, c=0, d=2.
  const std::vector<std::string> log = Build({0, 3, 1, 0, 2});
  EXPECT_THAT(CallLogUntil("NewtonBodySetForceAndTorqueCallback(body2)"),
              ElementsAre("NewtonCreateBox(10,0.1,10,null)=shape1", "NewtonCreateBody(shape1)=body1",
                          "NewtonReleaseCollision(shape1)", "Random(10)=0", "NewtonCreateBox(1,1,1,null)=shape2",
                          "NewtonCreateBody(shape2)=body2", "NewtonReleaseCollision(shape2)", "Random(4)=3",
                          "Random(4)=1", "Random(4)=0", "Random(4)=2", "NewtonBodySetMassMatrix(body2,10,10,10,10)",
                          "NewtonBodySetMatrix(body2,1,0,0,0,0,1,0,0,0,0,1,0,2,5,-2,1)",
                          "NewtonBodySetForceAndTorqueCallback(body2)"));
  EXPECT_THAT(CallLogFrom("NewtonMaterialGetDefaultGroupID=7"),
              ElementsAre("NewtonMaterialGetDefaultGroupID=7", "NewtonMaterialSetDefaultElasticity(7,7,1)"));
  EXPECT_EQ(log.back(), "NewtonMaterialSetDefaultElasticity(7,7,1)") << "the material is the last step";
}

TEST(Scene, CountDrawGivesSixToFifteenCubes) {
  for (const auto& [draw, cubes] : {std::pair{0, 6}, std::pair{9, 15}, std::pair{4, 10}}) {
    const std::vector<std::string> log = Build({draw});
    EXPECT_EQ(Count(log, "NewtonCreateBody("), 1 + cubes) << "count draw " << draw;
    EXPECT_EQ(Count(log, "NewtonBodySetForceAndTorqueCallback("), cubes) << "count draw " << draw;
    EXPECT_EQ(Count(log, "Random(4)"), 4 * cubes) << "count draw " << draw;
    EXPECT_EQ(Count(log, "Random(10)"), 1) << "count draw " << draw;
  }
}

TEST(Scene, OffsetsAreDifferencesOfTheDraws) {
  struct Case {
    int32_t a, b, c, d;
    std::vector<std::string> position;
  };
  const Case cases[] = {{3, 0, 0, 3, {"3", "5", "-3"}},
                        {0, 3, 3, 0, {"-3", "5", "3"}},
                        {2, 2, 1, 1, {"0", "5", "0"}},
                        {1, 2, 3, 1, {"-1", "5", "2"}}};
  for (const Case& c : cases) {
    Build({0, c.a, c.b, c.c, c.d});
    const std::vector<LoggedCall> placements = CallsNamed("NewtonBodySetMatrix");
    ASSERT_FALSE(placements.empty());
    std::vector<std::string> matrix{"body2", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0"};
    matrix.insert(matrix.end(), c.position.begin(), c.position.end());
    matrix.push_back("1");
    EXPECT_EQ(placements[0].arguments, matrix) << "the first cube, upright, at its offset";
  }
}

TEST(Scene, CubeHeightsAreTheDoublesNearestTheDecimalValues) {
  const char* decimals[] = {"5.0", "6.2", "7.4", "8.6", "9.8", "11.0", "12.2", "13.4",
                            "14.6", "15.8", "17.0", "18.2", "19.4", "20.6", "21.8"};
  for (int32_t i = 0; i < 15; ++i)
    EXPECT_EQ(CubeStartHeight(i), std::strtod(decimals[i], nullptr)) << "cube " << i;
}

TEST(Scene, EveryCubeStartsAtItsHeightInTheOrderBuilt) {
  Build({9});
  std::vector<std::string> heights;
  for (const LoggedCall& placement : CallsNamed("NewtonBodySetMatrix")) heights.push_back(PositionOf(placement)[1]);
  EXPECT_THAT(heights, ElementsAre("5", "6.2", "7.4", "8.6", "9.8", "11", "12.2", "13.4", "14.6", "15.8", "17",
                                   "18.2", "19.4", "20.6", "21.8"));
}

TEST(Scene, EachShapeIsReleasedOnceRightAfterItsBodyExists) {
  const std::vector<std::string> log = Build({9});
  const std::vector<LoggedCall>& calls = LoggedCalls();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name != "NewtonCreateBody") continue;
    const std::string& shape = calls[i].arguments[0];
    ASSERT_LT(i + 1, calls.size());
    EXPECT_EQ(log[i + 1], "NewtonReleaseCollision(" + shape + ")");
    EXPECT_EQ(Count(log, "NewtonReleaseCollision(" + shape + ")"), 1) << shape;
  }
}

TEST(Scene, TheFloorGetsNoMassMatrixOrCallback) {
  const std::vector<std::string> log = Build({3});
  EXPECT_EQ(Count(log, "NewtonBodySetMassMatrix(body1,"), 0);
  EXPECT_EQ(Count(log, "NewtonBodySetMatrix(body1,"), 0);
  EXPECT_EQ(Count(log, "NewtonBodySetForceAndTorqueCallback(body1)"), 0);
  EXPECT_EQ(fake_physics::CallbackOf(1), nullptr);
  for (int body = 2; body <= fake_physics::BodyCount(); ++body) EXPECT_EQ(fake_physics::CallbackOf(body), ApplyGravity);
}

TEST(Gravity, ReadsTheMassAfreshAndSetsOnlyTheForce) {
  Build({0});
  for (const auto& [mass, force] : {std::pair{10.0, "-100"}, std::pair{2.5, "-25"}}) {
    NewtonBodySetMassMatrix(fake_physics::Body(2), mass, 1, 1, 1);
    ClearCallLog();
    ApplyGravity(fake_physics::Body(2));
    EXPECT_THAT(CallLog(), ElementsAre("NewtonBodyGetMassMatrix(body2)",
                                       std::string("NewtonBodySetForce(body2,0,") + force + ",0)"));
  }
}

}  // namespace
