
#include <gmock/gmock.h>

#include "tests/app/app_fixture.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST_F(MainWindowOnFakes, CreationRunsItsStepsInOrder) {
  Create();
  EXPECT_THAT(CallLogUntil("NewtonCreateBox(10,0.1,10,null)=shape1"), ElementsAre("LoadGLLibraries(libGL.so.1,libGLU.so.1)", "Randomize", "GetDC",
                                 "CreateGLContext(dc,1,32,24,0,0,0,0)", "ActivateGLContext", "glEnable(0xB71)",
                                 "glDepthFunc(0x201)", "glClearColor(0,0,0,0)", "glGenLists(256)",
                                 "CreateFontA(12,0,0,0,500,0,0,0,0,4,0,4,0,MS Sans Serif)", "SelectObject",
                                 "wglUseFontBitmapsA(0,256,1)", "DeleteObject", "idle handler installed",
                                 "GetTickCount=1000", "NewtonCreate(null,null)", "Timer created, LastTime=5000",
                                 "NewtonCreateBox(10,0.1,10,null)=shape1"));
  EXPECT_EQ(CallLog().back(), "NewtonMaterialSetDefaultElasticity(7,7,1)") << "the scene is the last step";

  EXPECT_EQ(GLForm->DC, fake_window_system::Context());
  EXPECT_EQ(GLForm->RC, fake_window_system::RenderingContextMade());
  EXPECT_EQ(GLForm->StartTick, 1000u);
  EXPECT_EQ(GLForm->FrameCount, 0);
  EXPECT_EQ(GLForm->FPS, 0.0f);
  EXPECT_NE(NewtonWorld, nullptr);
  ASSERT_NE(Timer, nullptr);
  EXPECT_EQ(Timer->LastTime, 5000u);
}

TEST_F(MainWindowOnFakes, TeardownReleasesInOrder) {
  Create();
  ClearCallLog();
  Destroy();
  EXPECT_THAT(CallLog(), ElementsAre("NewtonDestroy", "Timer freed", "DeactivateGLContext", "wglDeleteContext(rc)",
                                     "ReleaseDC(dc)", "ChangeDisplaySettingsA(null,0)"));
  EXPECT_EQ(NewtonWorld, nullptr);
  EXPECT_EQ(Timer, nullptr);
}

TEST_F(MainWindowOnFakes, FailedContextStopsCreationAndTeardownSkipsWhatWasNeverMade) {
  fake_shell::FailContextCreation(true);
  Create();
  EXPECT_THAT(CallLogFrom("CreateGLContext(dc,1,32,24,0,0,0,0)"),
              ElementsAre("CreateGLContext(dc,1,32,24,0,0,0,0)", "ShowException(System Error. Code: 2000.\nno context here)"));
  EXPECT_EQ(GLForm->RC, nullptr);
  EXPECT_EQ(NewtonWorld, nullptr);
  EXPECT_EQ(Timer, nullptr);
  EXPECT_FALSE(static_cast<bool>(Application->OnIdle)) << "nothing may be drawn or stepped";

  ClearCallLog();
  Destroy();
  EXPECT_THAT(CallLog(), ElementsAre("ReleaseDC(dc)", "ChangeDisplaySettingsA(null,0)"));
}

TEST_F(MainWindowOnFakes, OnlyCharacterTwentySevenCloses) {
  Create();
  for (int code = 0; code < 256; ++code) {
    ClearCallLog();
    char key = static_cast<char>(code);
    GLForm->FormKeyPress(GLForm, key);
    EXPECT_EQ(key, static_cast<char>(code)) << "the handler never changes the key";
    if (code == 27)
      EXPECT_THAT(CallLog(), ElementsAre("Close"));
    else
      EXPECT_TRUE(CallLog().empty()) << "character " << code;
  }
}

}  // namespace
