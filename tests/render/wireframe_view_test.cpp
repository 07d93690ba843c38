/*
 * Checks drawing by the calls it makes: a RecordingGL is made, something is drawn, and the
 * recorded calls are compared as text, in order. The scene tests reset the fake physics first,
 * then add the bodies and faces they need. Physics calls and GL calls land in one log, so the
 * order between the two is checked as well.
 */
#include "render/wireframe_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/call_log.h"
#include "tests/fakes/recording_physics.h"
#include "tests/render/drawing_cases.h"
#include "tests/support/recording_gl.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// No object lies at this address: it can be passed on, but not read through.
const PhysicsWorld* const kWorld = reinterpret_cast<const PhysicsWorld*>(0x1);

std::vector<std::string> Outline(std::vector<PhysicsReal> face) {
  RecordingGL recorder;
  DrawPolygonOutline(nullptr, static_cast<int32_t>(face.size() / 3), face.data());
  return recorder.Calls();
}

class PolygonOutline : public testing::TestWithParam<OutlineCase> {};

TEST_P(PolygonOutline, EmitsEveryEdgeClosingEdgeFirst) {
  std::vector<std::string> expected;
  for (const auto& [x, y, z] : GetParam().vertices)
    expected.push_back("glVertex3d(" + ShortestReal(x) + "," + ShortestReal(y) + "," + ShortestReal(z) + ")");
  EXPECT_THAT(Outline(GetParam().face), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(Faces, PolygonOutline, testing::ValuesIn(kOutlines), CaseName);

// Ends with the opened primitive, so a test appends only what comes after it. The aspect is 640 /
// 480.
const std::vector<std::string> kViewStart640x480 = {
    "glMatrixMode(0x1701)", "glLoadIdentity", "glViewport(0,0,640,480)", "gluPerspective(60,1.3333333333333333,1,256)",
    "glMatrixMode(0x1700)", "glLoadIdentity", "glClear(0x4100)", "glTranslatef(0,0,-15)", "glRotatef(45,1,0,0)",
    "glRotatef(45,0,1,0)", "glBegin(1)"};

// The view set up in its order, then one line primitive around the world's bodies.
TEST(SceneView, EmptyWorldGivesAnEmptyLinePrimitiveAfterTheClear) {
  fake_physics::Reset();
  RecordingGL recorder;
  DrawSceneView(kWorld, 640, 480);
  std::vector<std::string> expected = kViewStart640x480;
  expected.insert(expected.end(), {"NewtonWorldForEachBodyDo", "glEnd"});
  EXPECT_THAT(recorder.Calls(), ElementsAreArray(expected));
}

TEST(SceneView, AllBodiesGoIntoOneLinePrimitive) {
  fake_physics::Reset();
  NewtonCreateBody(nullptr, nullptr);
  NewtonCreateBody(nullptr, nullptr);
  fake_physics::SetFaces(1, {{0, 0, 0, 1, 1, 1}});
  // A single vertex is joined to itself, so it appears twice; the face without vertices must add
  // no call.
  fake_physics::SetFaces(2, {{5, 5, 5}, {}});
  RecordingGL recorder;
  DrawSceneView(kWorld, 640, 480);
  // With two vertices the closing edge runs from the last, (1,1,1), to the first, and the other
  // edge runs back. Matching the whole tail also rules out a glEnd and glBegin between the bodies.
  EXPECT_THAT(CallLogFrom("glBegin(1)"),
              ElementsAre("glBegin(1)", "NewtonWorldForEachBodyDo", "NewtonBodyForEachPolygonDo(body1)",
                          "glVertex3d(1,1,1)", "glVertex3d(0,0,0)", "glVertex3d(0,0,0)", "glVertex3d(1,1,1)",
                          "NewtonBodyForEachPolygonDo(body2)", "glVertex3d(5,5,5)", "glVertex3d(5,5,5)", "glEnd"));
}

class Projection : public testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, FollowsTheClientSizeOfEachPass) {
  fake_physics::Reset();
  const ProjectionCase& c = GetParam();
  RecordingGL recorder;
  DrawSceneView(kWorld, c.width, c.height);
  const std::string viewport = "glViewport(0,0," + std::to_string(c.width) + "," + std::to_string(c.height) + ")";
  const std::vector<std::string> fromViewport = CallLogFrom(viewport);
  // Entry 0 is the viewport call itself. The assertion leaves the test before entry 1 is read from
  // a shorter log.
  ASSERT_GE(fromViewport.size(), 2u) << "no " << viewport;
  EXPECT_EQ(fromViewport[1], "gluPerspective(60," + ShortestReal(c.aspect) + ",1,256)")
      << "the projection fitted to the viewport follows it";
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, Projection, testing::ValuesIn(kProjections), CaseName);

}  // namespace
