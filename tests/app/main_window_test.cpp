// The main window's creation, teardown and keys on the null backend: the orders the program
// promises (the libraries and the context before any GL, the world before its scene, the
// teardown's), the render state its first frame is drawn in, and what each step leaves behind.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "platform/random.h"
#include "tests/app/app_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

// Each cube's sideways offset, "x,z", as the scene placed them.
std::vector<std::string> CubeOffsets() {
  std::vector<std::string> offsets;
  for (const LoggedCall& call : LoggedCalls())
    if (call.name == "NewtonBodySetMatrix") offsets.push_back(call.arguments[13] + "," + call.arguments[15]);
  return offsets;
}

// Where the first call of that name, or whose text starts so, stands in the log; the log's
// length when there is none.
size_t FirstOf(const std::string& start) {
  const std::vector<std::string>& log = CallLog();
  return size_t(std::find_if(log.begin(), log.end(), [&](const std::string& call) { return call.rfind(start, 0) == 0; }) -
                log.begin());
}

// The arguments of the calls of that name.
std::vector<std::vector<std::string>> ArgumentsOf(const std::string& name) {
  std::vector<std::vector<std::string>> arguments;
  for (const LoggedCall& call : LoggedCalls())
    if (call.name == name) arguments.push_back(call.arguments);
  return arguments;
}

// The fixed render state a context holds, each value unset until the program sets it: it
// promises to set them itself rather than trust a driver's defaults.
struct RenderState {
  std::optional<bool> depthTest;
  std::optional<GLenum> depthFunc;
  std::optional<std::array<double, 4>> clearColor;
};

GLenum Enum(const std::string& hex) { return static_cast<GLenum>(std::stoul(hex, nullptr, 16)); }

// The state of the context current at the first call of that name, followed through the log
// as GL keeps it: per context, and a call made while none is current sets nothing. None when
// the log holds no such call.
std::optional<RenderState> CurrentStateAtFirst(const std::string& name) {
  std::map<std::string, RenderState> contexts;
  std::string current = "null";
  for (const LoggedCall& call : LoggedCalls()) {
    if (call.name == name) return current == "null" ? RenderState{} : contexts[current];
    if (call.name == "wglMakeCurrent") current = call.arguments[1];
    if (current == "null") continue;
    RenderState& state = contexts[current];
    if ((call.name == "glEnable" || call.name == "glDisable") && Enum(call.arguments[0]) == GL_DEPTH_TEST)
      state.depthTest = call.name == "glEnable";
    else if (call.name == "glDepthFunc")
      state.depthFunc = Enum(call.arguments[0]);
    else if (call.name == "glClearColor")
      state.clearColor = {std::stod(call.arguments[0]), std::stod(call.arguments[1]), std::stod(call.arguments[2]),
                          std::stod(call.arguments[3])};
  }
  return std::nullopt;
}

TEST_F(MainWindowOnNull, CreationMakesTheContextCurrentBeforeAnyGlAndTheWorldBeforeItsScene) {
  Create();
  EXPECT_LT(FirstOf("platformLoadModule(libGLU.so.1)=loaded"), FirstOf("wglCreateLayerContext"))
      << "both libraries are loaded first";
  EXPECT_LT(FirstOf("wglMakeCurrent(dc1,rc1)"), FirstOf("gl")) << "no GL call before the context is current";
  EXPECT_LT(FirstOf("NewtonCreate("), FirstOf("NewtonCreateBox")) << "the scene is built in the world made before it";
  EXPECT_LT(FirstOf("Timer created"), FirstOf("NewtonCreateBox")) << "the timer exists before the first body";
  EXPECT_THAT(CallLogOf({"platformShowWindow"}), ElementsAre()) << "the window stays hidden until the loop";

  EXPECT_NE(GLForm->DC, nullptr);
  EXPECT_NE(GLForm->RC, nullptr);
  EXPECT_EQ(GLForm->StartTick, 1000u) << "the tick count read at creation";
  EXPECT_EQ(GLForm->FrameCount, 0);
  EXPECT_EQ(GLForm->FPS, 0.0f);
  EXPECT_TRUE(static_cast<bool>(Application->OnIdle)) << "the frame pass is installed";
  EXPECT_NE(NewtonWorld, nullptr);
  ASSERT_NE(Timer, nullptr);
  EXPECT_EQ(Timer->LastTime, 5000u) << "the multimedia clock read at creation";
}

// Start-up as the program runs it, then its first frame: the scene is cleared and drawn with
// the depth test on, GL_LESS, and a black clear colour with alpha 0, all set on the window's
// context once it is current. The first frame, because the readout turns the depth test back
// on at the end of each: only creation's state is in force before it.
TEST_F(MainWindowOnNull, TheFirstFrameIsDrawnInTheFixedRenderStateOfTheWindowsContext) {
  Create();
  const TIdleEvent pass = Application->OnIdle;
  Application->OnIdle = [pass](TObject* sender, bool& done) {
    pass(sender, done);
    nullPostMessage(nullKey(GLForm->Handle(), 27));
  };
  Run();
  for (const char* draw : {"glClear", "glBegin"}) {
    SCOPED_TRACE(draw);
    const std::optional<RenderState> state = CurrentStateAtFirst(draw);
    ASSERT_TRUE(state.has_value()) << "the first frame draws";
    EXPECT_EQ(state->depthTest, true);
    EXPECT_EQ(state->depthFunc, GLenum{GL_LESS});
    EXPECT_EQ(state->clearColor, (std::array<double, 4>{0, 0, 0, 0}));
  }
}

// 256 glyph lists, one per character code, from FontBase on, built from the readout's font with
// the font selected into the window's device context, and the font deleted afterwards.
TEST_F(MainWindowOnNull, CreationBuildsAGlyphListPerCharacterFromTheReadoutsFont) {
  Create();
  const std::vector<std::vector<std::string>> fonts = ArgumentsOf("CreateFontA");
  ASSERT_THAT(fonts, SizeIs(1));
  EXPECT_EQ(fonts[0].front(), "12") << "a 12-pixel cell at 96 DPI";
  EXPECT_EQ(fonts[0].back(), "MS Sans Serif");
  EXPECT_THAT(CallLog(), HoldsInOrder(std::vector<std::string>{"SelectObject(dc1,font1)", "glNewList(" +
                                                                   std::to_string(GLForm->FontBase) + ",0x1300)",
                                                               "DeleteObject(font1)"}));
  const std::vector<std::vector<std::string>> lists = ArgumentsOf("glNewList");
  ASSERT_THAT(lists, SizeIs(256));
  for (uint32_t code = 0; code < 256; ++code) EXPECT_EQ(lists[code][0], std::to_string(GLForm->FontBase + code));
}

// Creation seeds the generator from the clock: the scene is not the one the generator's last
// seed would build. Seed 1 builds ten cubes at these offsets (tests/physics/seeded_scene_test);
// another seed builds the same by a chance far below one in a billion.
TEST_F(MainWindowOnNull, CreationSeedsTheGeneratorAfresh) {
  SeedRandom(1);
  Create();
  EXPECT_NE(CubeOffsets(), (std::vector<std::string>{"1,3", "-1,3", "0,1", "0,1", "1,2", "-1,2", "-2,0", "0,2",
                                                      "-1,1", "3,0"}));
}

// The readout's font is stated at 96 DPI and asked for at the window's.
TEST_F(MainWindowOnNull, TheFontIsAskedForAtTheWindowsDpi) {
  nullSetScreen(640, 480, 144);
  Create();
  const std::vector<std::vector<std::string>> fonts = ArgumentsOf("CreateFontA");
  ASSERT_THAT(fonts, SizeIs(1));
  EXPECT_EQ(fonts[0].front(), "18");
}

// On a screen of another DPI the readout's glyphs are made again at it, into the lists it has:
// no new names, the font asked for at the new height and deleted once the lists are built.
TEST_F(MainWindowOnNull, ADpiChangeMakesTheReadoutsGlyphsAgainAtTheNewDpi) {
  Create();
  const std::string firstList = "glNewList(" + std::to_string(GLForm->FontBase) + ",0x1300)";
  nullPostMessage(nullDpiChanged(GLForm->Handle(), 144));
  nullPostMessage(nullKey(GLForm->Handle(), 27));
  ClearCallLog();
  Run();
  EXPECT_THAT(CallLogFrom("platformDispatchMessage(dpiChanged(window1,144))"),
              HoldsInOrder(std::vector<std::string>{"platformDispatchMessage(dpiChanged(window1,144))",
                                                    "SelectObject(dc1,font2)", firstList, "DeleteObject(font2)"}));
  const std::vector<std::vector<std::string>> fonts = ArgumentsOf("CreateFontA");
  ASSERT_THAT(fonts, SizeIs(1));
  EXPECT_EQ(fonts[0].front(), "18");
  EXPECT_THAT(CallLogOf({"glGenLists"}), ElementsAre());
}

// Creation stopped before the glyph lists: a DPI change has nothing to make again.
TEST_F(MainWindowOnNull, ADpiChangeWithoutGlyphListsDrawsNothing) {
  nullFailCall("wglCreateLayerContext", 2000);
  Create();
  nullPostMessage(nullDpiChanged(GLForm->Handle(), 144));
  nullPostMessage(nullKey(GLForm->Handle(), 27));
  ClearCallLog();
  Run();
  EXPECT_THAT(CallLogOf({"CreateFontA", "glNewList", "platformShowMessageBox"}), ElementsAre());
}

// Esc, then the loop: the teardown releases in its order: the world, the timer, the context
// made not current and then deleted, the device context, and last the display mode restored,
// which nothing changed.
TEST_F(MainWindowOnNull, EscapeEndsTheLoopAndTeardownReleasesInOrder) {
  Create();
  nullPostMessage(nullKey(GLForm->Handle(), 27));
  ClearCallLog();
  Run();
  EXPECT_THAT(CallLogOf({"NewtonDestroy", "Timer freed", "wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
                         "ChangeDisplaySettingsA"}),
              ElementsAre("NewtonDestroy", "Timer freed", "wglMakeCurrent(null,null)", "wglDeleteContext(rc1)",
                          "ReleaseDC(window1,dc1)", "ChangeDisplaySettingsA(null,0)"));
  EXPECT_EQ(NewtonWorld, nullptr);
  EXPECT_EQ(Timer, nullptr);
}

// One error box, then the window opens with nothing installed to draw or step, and closing
// it still works: the teardown skips what was never made.
TEST_F(MainWindowOnNull, FailedContextStopsCreationAndTeardownSkipsWhatWasNeverMade) {
  nullFailCall("wglCreateLayerContext", 2000);
  Create();
  const std::vector<std::vector<std::string>> boxes = ArgumentsOf("platformShowMessageBox");
  ASSERT_THAT(boxes, SizeIs(1));
  EXPECT_EQ(boxes[0][2],
            "System Error. Code: 2000.\nNo OpenGL context could be made: the OpenGL driver is missing or refused "
            "it.\nscripted failure in wglCreateLayerContext");
  EXPECT_EQ(GLForm->RC, nullptr);
  EXPECT_EQ(NewtonWorld, nullptr);
  EXPECT_EQ(Timer, nullptr);
  EXPECT_FALSE(static_cast<bool>(Application->OnIdle)) << "nothing may be drawn or stepped";

  nullPostWhenWaiting(nullKey(GLForm->Handle(), 27));
  ClearCallLog();
  Run();
  EXPECT_THAT(CallLogOf({"platformShowWindow"}), SizeIs(1)) << "the window opens";
  EXPECT_THAT(CallLogOf({"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "ChangeDisplaySettingsA"}),
              ElementsAre("ReleaseDC(window1,dc1)", "ChangeDisplaySettingsA(null,0)"));
  EXPECT_THAT(CallLogOf({"SwapBuffers", "NewtonUpdate", "platformShowMessageBox"}), ElementsAre());
}

TEST_F(MainWindowOnNull, OnlyCharacterTwentySevenCloses) {
  Create();
  for (int code = 0; code < 256; ++code) {
    if (code == 27) continue;
    char key = static_cast<char>(code);
    GLForm->FormKeyPress(GLForm, key);
    EXPECT_EQ(key, static_cast<char>(code)) << "the handler never changes the key";
  }
  EXPECT_FALSE(Application->Terminated()) << "only 27 closes";
  char escape = 27;
  GLForm->FormKeyPress(GLForm, escape);
  EXPECT_EQ(escape, 27);
  EXPECT_TRUE(Application->Terminated());
}

}  // namespace
