// The main window's creation, teardown and keys, on the null backend.
#include <gmock/gmock.h>

#include "platform/random.h"
#include "tests/app/app_fixture.h"

namespace {

using testing::ElementsAre;

// The calls that mark each step of creation.
const std::vector<std::string> kCreationSteps = {
    "platformLoadModule", "GetDC", "wglCreateLayerContext", "wglMakeCurrent", "glEnable", "glDepthFunc",
    "glClearColor", "glGenLists", "CreateFontA", "wglUseFontBitmapsA", "idle handler installed", "GetTickCount",
    "NewtonCreate", "Timer created, LastTime=5000", "NewtonMaterialSetDefaultElasticity"};

// Each cube's sideways offset, "x,z", as the scene placed them.
std::vector<std::string> CubeOffsets() {
  std::vector<std::string> offsets;
  for (const LoggedCall& call : LoggedCalls())
    if (call.name == "NewtonBodySetMatrix") offsets.push_back(call.arguments[13] + "," + call.arguments[15]);
  return offsets;
}

// The twelve steps in their order: the libraries, then the window's context, made current
// before any GL call, the render state, the glyph lists, the idle handler, the first tick, the
// world, the timer, and the scene in the world, its material last.
TEST_F(MainWindowOnNull, CreationRunsItsStepsInOrder) {
  Create();
  EXPECT_THAT(CallLogOf(kCreationSteps),
              ElementsAre("platformLoadModule(libGL.so.1)=loaded", "platformLoadModule(libGLU.so.1)=loaded",
                          "GetDC(window1)=dc1", "wglCreateLayerContext(dc1,0)=rc1", "wglMakeCurrent(dc1,rc1)",
                          "glEnable(0xB71)", "glDepthFunc(0x201)", "glClearColor(0,0,0,0)", "glGenLists(256)",
                          "CreateFontA(12,0,0,0,500,0,0,0,0,4,0,4,0,MS Sans Serif)=font1",
                          "wglUseFontBitmapsA(dc1,0,256,1)", "idle handler installed", "GetTickCount=1000",
                          "NewtonCreate(null,null)", "Timer created, LastTime=5000",
                          "NewtonMaterialSetDefaultElasticity(7,7,1)"));
  // The font is selected for the lists and deleted once they are built; the scene comes after
  // the timer, in the world made before it.
  EXPECT_THAT(CallLog(), HoldsInOrder(std::vector<std::string>{
                             "CreateFontA(12,0,0,0,500,0,0,0,0,4,0,4,0,MS Sans Serif)=font1", "SelectObject(dc1,font1)",
                             "wglUseFontBitmapsA(dc1,0,256,1)", "DeleteObject(font1)", "NewtonCreate(null,null)",
                             "Timer created, LastTime=5000", "NewtonCreateBox(10,0.1,10,null)=shape1"}));
  EXPECT_EQ(CallLog().back(), "NewtonMaterialSetDefaultElasticity(7,7,1)") << "the scene is the last step";
  EXPECT_THAT(CallLogOf({"platformShowWindow"}), ElementsAre()) << "the window stays hidden until the loop";

  EXPECT_NE(GLForm->DC, nullptr);
  EXPECT_NE(GLForm->RC, nullptr);
  EXPECT_EQ(GLForm->StartTick, 1000u);
  EXPECT_EQ(GLForm->FrameCount, 0);
  EXPECT_EQ(GLForm->FPS, 0.0f);
  EXPECT_NE(NewtonWorld, nullptr);
  ASSERT_NE(Timer, nullptr);
  EXPECT_EQ(Timer->LastTime, 5000u);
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
  EXPECT_THAT(CallLogOf({"CreateFontA"}), ElementsAre("CreateFontA(18,0,0,0,500,0,0,0,0,4,0,4,0,MS Sans Serif)=font1"));
}

// On a screen of another DPI the readout's glyphs are made again at it, into the lists it has:
// no new names, the font asked for at the new height and deleted once the lists are built.
TEST_F(MainWindowOnNull, ADpiChangeMakesTheReadoutsGlyphsAgainAtTheNewDpi) {
  Create();
  nullPostMessage(nullDpiChanged(GLForm->Handle(), 144));
  nullPostMessage(nullKey(GLForm->Handle(), 27));
  ClearCallLog();
  Run();
  EXPECT_THAT(CallLogFrom("platformDispatchMessage(dpiChanged(window1,144))"),
              HoldsInOrder(std::vector<std::string>{
                  "platformDispatchMessage(dpiChanged(window1,144))",
                  "CreateFontA(18,0,0,0,500,0,0,0,0,4,0,4,0,MS Sans Serif)=font2", "SelectObject(dc1,font2)",
                  "wglUseFontBitmapsA(dc1,0,256,1)", "DeleteObject(font2)", "platformTakeMessage=key(window1,27)"}));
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
  EXPECT_THAT(CallLogOf({"CreateFontA", "wglUseFontBitmapsA", "platformShowMessageBox"}), ElementsAre());
}

// Esc, then the loop: the window shows, the key closes it, and the teardown runs with the
// window hidden, in its order, before the window goes and the platform stops.
TEST_F(MainWindowOnNull, EscapeEndsTheLoopAndTeardownReleasesInOrder) {
  Create();
  nullPostMessage(nullKey(GLForm->Handle(), 27));
  ClearCallLog();
  Run();
  EXPECT_THAT(CallLog(), HoldsInOrder(std::vector<std::string>{
                             "platformShowWindow(window1)", "platformTakeMessage=key(window1,27)",
                             "platformPostQuitMessage", "platformTakeMessage=quit", "platformHideWindow(window1)",
                             "NewtonDestroy", "Timer freed", "wglMakeCurrent(null,null)", "wglDeleteContext(rc1)",
                             "ReleaseDC(window1,dc1)", "ChangeDisplaySettingsA(null,0)",
                             "platformDestroyWindow(window1)", "platformStop"}));
  EXPECT_THAT(CallLogFrom("NewtonDestroy"),
              ElementsAre("NewtonDestroy", "Timer freed", "wglMakeCurrent(null,null)", "wglDeleteContext(rc1)",
                          "ReleaseDC(window1,dc1)", "ChangeDisplaySettingsA(null,0)", "platformDestroyWindow(window1)",
                          "platformStop"));
  EXPECT_THAT(CallLogOf({"SwapBuffers"}), ElementsAre()) << "the key was waiting before the first pass";
  EXPECT_EQ(NewtonWorld, nullptr);
  EXPECT_EQ(Timer, nullptr);
}

// One error box, then the window opens with nothing installed to draw or step, and closing
// it still works.
TEST_F(MainWindowOnNull, FailedContextStopsCreationAndTeardownSkipsWhatWasNeverMade) {
  nullFailCall("wglCreateLayerContext", 2000);
  Create();
  EXPECT_THAT(CallLogFrom("wglCreateLayerContext(dc1,0)=null"),
              ElementsAre("wglCreateLayerContext(dc1,0)=null",
                          "platformShowMessageBox(window1,Quendrel,System Error. Code: 2000.\nNo OpenGL context could "
                          "be made: the OpenGL driver is missing or refused it.\nscripted failure in "
                          "wglCreateLayerContext)"));
  EXPECT_EQ(GLForm->RC, nullptr);
  EXPECT_EQ(NewtonWorld, nullptr);
  EXPECT_EQ(Timer, nullptr);
  EXPECT_FALSE(static_cast<bool>(Application->OnIdle)) << "nothing may be drawn or stepped";

  nullPostWhenWaiting(nullKey(GLForm->Handle(), 27));
  ClearCallLog();
  Run();
  EXPECT_THAT(CallLog(), HoldsInOrder(std::vector<std::string>{"platformShowWindow(window1)", "platformWaitMessage",
                                                               "platformTakeMessage=key(window1,27)",
                                                               "platformTakeMessage=quit"}));
  EXPECT_THAT(CallLogFrom("platformHideWindow(window1)"),
              ElementsAre("platformHideWindow(window1)", "ReleaseDC(window1,dc1)", "ChangeDisplaySettingsA(null,0)",
                          "platformDestroyWindow(window1)", "platformStop"));
  EXPECT_THAT(CallLogOf({"SwapBuffers", "NewtonUpdate"}), ElementsAre());
}

TEST_F(MainWindowOnNull, OnlyCharacterTwentySevenCloses) {
  Create();
  ClearCallLog();
  // 27 last: the first close request ends the loop, and the next would post nothing more.
  for (int code = 0; code < 256; ++code) {
    if (code == 27) continue;
    char key = static_cast<char>(code);
    GLForm->FormKeyPress(GLForm, key);
    EXPECT_EQ(key, static_cast<char>(code)) << "the handler never changes the key";
  }
  EXPECT_THAT(CallLog(), ElementsAre()) << "only 27 closes";
  char escape = 27;
  GLForm->FormKeyPress(GLForm, escape);
  EXPECT_EQ(escape, 27);
  EXPECT_THAT(CallLog(), ElementsAre("platformPostQuitMessage"));
}

}  // namespace
