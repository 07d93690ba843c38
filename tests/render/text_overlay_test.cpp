/*
 * Checks the text overlay of TGLForm against a recording GL, in two ways: by the exact calls it
 * makes, and by the GL state those calls add up to. For the second, Replay runs the log through a
 * small model of the state. Tests call gl directly to set up what an earlier pass would leave, and
 * these calls land in the same log, so a replay starts with them. The decimal separator is a
 * global that the readout depends on, which the fixture puts back after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/gl_api.h"
#include "platform/locale_settings.h"
#include "platform/null/call_log.h"
#include "tests/render/drawing_cases.h"
#include "tests/support/recording_gl.h"

namespace {

// The GL state the overlay touches, rebuilt by replaying a recorded call sequence: what the
// program leaves behind is judged from what it actually called.
struct ReplayedState {
  std::set<std::string> enabled{"0xB71", "0xDE1"};  // depth test and 2D texturing, as before a pass
  std::string matrixMode = "0x1700";
  // Kept as call texts, not multiplied out, so tests compare the calls that built a matrix.
  std::map<std::string, std::vector<std::string>> matrices;  // per mode: calls since its identity
  unsigned listBase = 0;
  std::vector<unsigned> savedListBases;  // glPushAttrib(GL_LIST_BIT) entries
  std::vector<unsigned> calledLists;
};

// Applies the calls in order and fails the test on one it does not know, so a new GL call in the
// overlay cannot slip past the state checks.
ReplayedState Replay(const std::vector<LoggedCall>& calls) {
  ReplayedState state;
  for (const LoggedCall& call : calls) {
    const std::string& name = call.name;
    const std::vector<std::string>& arguments = call.arguments;
    if (name == "glEnable") {
      state.enabled.insert(arguments[0]);
    } else if (name == "glDisable") {
      state.enabled.erase(arguments[0]);
    } else if (name == "glMatrixMode") {
      state.matrixMode = arguments[0];
    } else if (name == "glLoadIdentity") {
      // The subscript creates the entry, so a mode that was only reset is present with an empty
      // list and at() finds it.
      state.matrices[state.matrixMode].clear();
    } else if (name == "glOrtho" || name == "gluPerspective" || name == "glTranslatef" || name == "glRotatef") {
      state.matrices[state.matrixMode].push_back(CallText(call));
    } else if (name == "glPushAttrib") {
      EXPECT_EQ(arguments[0], "0x20000") << "only the list bit is ever pushed";
      state.savedListBases.push_back(state.listBase);
    } else if (name == "glPopAttrib") {
      if (state.savedListBases.empty()) {
        ADD_FAILURE() << "glPopAttrib without glPushAttrib";
        // Skips the call, because back() on an empty vector is undefined.
        continue;
      }
      state.listBase = state.savedListBases.back();
      state.savedListBases.pop_back();
    } else if (name == "glListBase") {
      state.listBase = std::stoul(arguments[0]);
    } else if (name == "glCallLists") {
      // The first two arguments are the count and the type; the codes follow. With a base of 1000,
      // code 65 calls list 1065.
      for (size_t i = 2; i < arguments.size(); ++i)
        state.calledLists.push_back(state.listBase + std::stoul(arguments[i]));
    } else if (name != "glRasterPos2i") {
      ADD_FAILURE() << "the replay does not know " << CallText(call);
    }
  }
  return state;
}

// The log text expected for a string: "A\xFF" gives glCallLists(2,0x1401,65,255).
std::string CallListsOf(const std::string& text) {
  std::string call = "glCallLists(" + std::to_string(text.size()) + ",0x1401";
  // Read as unsigned, since a signed char would turn 0xFF into -1.
  for (unsigned char byte : text) call.append(",").append(std::to_string(byte));
  return call + ")";
}

class TextOverlay : public ::testing::Test {
 protected:
  // No lists are built here; the base alone decides which list numbers the calls name.
  void SetUp() override { form_.FontBase = 1000; }
  void TearDown() override { DecimalSeparator = '.'; }

  // Constructed before the form and destroyed after it, so the recording GL is in place for the
  // form's whole life.
  RecordingGL recorder_;
  TGLForm form_;
};

// The empty string must return before glPushAttrib, leaving no call at all.
TEST_F(TextOverlay, EmptyStringTouchesNothing) {
  form_.PrintText(5, 15, "");
  EXPECT_TRUE(recorder_.Calls().empty());
}

TEST_F(TextOverlay, PrintTextCallsOneListPerByteAndRestoresTheListBase) {
  // A base that is neither the initial 0 nor the form's 1000, so the replay can tell that it was
  // restored.
  gl.glListBase(7);
  form_.PrintText(20, 30, "A\xFF");
  EXPECT_EQ(recorder_.Calls(),
            (std::vector<std::string>{"glListBase(7)", "glPushAttrib(0x20000)", "glRasterPos2i(20,30)",
                                      "glListBase(1000)", CallListsOf("A\xFF"), "glPopAttrib"}));

  const ReplayedState after = Replay(LoggedCalls());
  EXPECT_EQ(after.listBase, 7u);
  EXPECT_TRUE(after.savedListBases.empty());
  // Code 255 reaches the last of the 256 reserved lists.
  EXPECT_EQ(after.calledLists, (std::vector<unsigned>{1000 + 'A', 1000 + 255}));
}

// The overlay pass in its order: the state switched off, the overlay's projection, the line,
// the state back on.
TEST_F(TextOverlay, RenderTextDrawsTheReadoutInTheOverlaySpace) {
  form_.FPS = 62.5f;
  form_.RenderText();
  // The projection has 480 at the bottom and 0 at the top, so y grows downwards and (5,15) lies 15
  // below the top edge.
  EXPECT_EQ(recorder_.Calls(),
            (std::vector<std::string>{"glDisable(0xB71)", "glDisable(0xDE1)", "glMatrixMode(0x1701)", "glLoadIdentity",
                                      "glOrtho(0,640,480,0,-1,1)", "glMatrixMode(0x1700)", "glLoadIdentity",
                                      "glPushAttrib(0x20000)", "glRasterPos2i(5,15)", "glListBase(1000)",
                                      CallListsOf("62.5 fps"), "glPopAttrib", "glEnable(0xB71)", "glEnable(0xDE1)"}));
}

class Readout : public TextOverlay, public testing::WithParamInterface<ReadoutCase> {};

TEST_P(Readout, RenderTextWritesTheRateWithTheSystemsSeparator) {
  form_.FPS = GetParam().fps;
  DecimalSeparator = GetParam().separator;
  form_.RenderText();
  // Looks at the glCallLists call alone, since the rate and the separator change only the text.
  EXPECT_EQ(CallLogOf({"glCallLists"}), std::vector<std::string>{CallListsOf(GetParam().readout)});
}

INSTANTIATE_TEST_SUITE_P(Rates, Readout, testing::ValuesIn(kReadouts), CaseName);

TEST_F(TextOverlay, RenderTextLeavesTheOverlayProjectionAndTheStateOfAScenePass) {
  // What the scene pass leaves behind: a perspective projection and a placed camera.
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.gluPerspective(45, 4.0 / 3.0, 1, 100);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glTranslatef(0, 0, -10);
  gl.glListBase(3);
  form_.RenderText();

  const ReplayedState state = Replay(LoggedCalls());
  EXPECT_EQ(state.enabled, (std::set<std::string>{"0xB71", "0xDE1"}));
  // The perspective recorded above is gone only because glLoadIdentity comes before glOrtho;
  // without it both calls would be listed.
  EXPECT_EQ(state.matrices.at("0x1701"), (std::vector<std::string>{"glOrtho(0,640,480,0,-1,1)"}));
  EXPECT_TRUE(state.matrices.at("0x1700").empty());
  EXPECT_EQ(state.matrixMode, "0x1700");
  // Still the 3 set before the pass, brought back by glPopAttrib.
  EXPECT_EQ(state.listBase, 3u);
}

}  // namespace
