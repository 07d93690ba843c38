#include "render/wireframe_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/call_log.h"
#include "tests/fakes/recording_physics.h"
#include "tests/support/recording_gl.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

const PhysicsWorld* const kWorld = reinterpret_cast<const PhysicsWorld*>(0x1);

std::vector<std::string> Outline(std::vector<PhysicsReal> face) {
  RecordingGL recorder;
  DrawPolygonOutline(nullptr, static_cast<int32_t>(face.size() / 3), face.data());
  return recorder.Calls();
}

TEST(PolygonOutline, EmitsEveryEdgeClosingEdgeFirst) {
  // a, b, c, d: d a, a b, b c, c d.
  EXPECT_THAT(Outline({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}),
              ElementsAre("glVertex3d(0,1,0)", "glVertex3d(0,0,0)", "glVertex3d(0,0,0)", "glVertex3d(1,0,0)",
                          "glVertex3d(1,0,0)", "glVertex3d(1,1,0)", "glVertex3d(1,1,0)", "glVertex3d(0,1,0)"));
}

TEST(PolygonOutline, DegenerateFaces) {
  EXPECT_THAT(Outline({}), ElementsAre());
  EXPECT_THAT(Outline({1, 2, 3}), ElementsAre("glVertex3d(1,2,3)", "glVertex3d(1,2,3)"));
  EXPECT_THAT(Outline({1, 2, 3, 4, 5, 6}), ElementsAre("glVertex3d(4,5,6)", "glVertex3d(1,2,3)",
                                                       "glVertex3d(1,2,3)", "glVertex3d(4,5,6)"));
}

TEST(PolygonOutline, PassesVerticesOnUnchanged) {
  EXPECT_THAT(Outline({0.1, -1e-300, 21.8}), ElementsAre("glVertex3d(0.1,-1e-300,21.8)", "glVertex3d(0.1,-1e-300,21.8)"));
}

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
  fake_physics::SetFaces(2, {{5, 5, 5}, {}});
  RecordingGL recorder;
  DrawSceneView(kWorld, 640, 480);
  EXPECT_THAT(CallLogFrom("glBegin(1)"),
              ElementsAre("glBegin(1)", "NewtonWorldForEachBodyDo", "NewtonBodyForEachPolygonDo(body1)",
                          "glVertex3d(1,1,1)", "glVertex3d(0,0,0)", "glVertex3d(0,0,0)", "glVertex3d(1,1,1)",
                          "NewtonBodyForEachPolygonDo(body2)", "glVertex3d(5,5,5)", "glVertex3d(5,5,5)", "glEnd"));
}

TEST(SceneView, ProjectionFollowsTheClientSizeOfEachPass) {
  fake_physics::Reset();
  struct Case {
    int32_t width, height;
    const char* viewport;
    const char* perspective;
  };
  // A zero height passes infinity on, or NaN when the width is zero too, without failing.
  const Case cases[] = {{640, 480, "glViewport(0,0,640,480)", "gluPerspective(60,1.3333333333333333,1,256)"},
                        {800, 200, "glViewport(0,0,800,200)", "gluPerspective(60,4,1,256)"},
                        {646, 0, "glViewport(0,0,646,0)", "gluPerspective(60,inf,1,256)"},
                        {0, 0, "glViewport(0,0,0,0)", "gluPerspective(60,nan,1,256)"},
                        {1, 3, "glViewport(0,0,1,3)", "gluPerspective(60,0.3333333333333333,1,256)"}};
  RecordingGL recorder;
  for (const Case& c : cases) {
    recorder.Clear();
    DrawSceneView(kWorld, c.width, c.height);
    const std::vector<std::string> fromViewport = CallLogFrom(c.viewport);
    ASSERT_GE(fromViewport.size(), 2u) << "no " << c.viewport;
    EXPECT_EQ(fromViewport[1], c.perspective) << "the projection fitted to the viewport follows it";
  }
}

}  // namespace
