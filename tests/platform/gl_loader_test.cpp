#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gl_loader.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/gl_api.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/x11/last_error.h"
#include "tests/fakes/fake_window_system.h"
#include "tests/support/call_log.h"
#include "tests/support/table_case.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

HGLRC CreateMainContext(HDC dc) { return CreateGLContext(dc, opDoubleBuffered, 32, 24, 0, 0, 0, 0); }

class ContextCreation : public testing::Test {
 protected:
  void Start(const fake_window_system::Script& script = {}) {
    fake_window_system::Reset(script);
    ClearCallLog();
  }
};

TEST_F(ContextCreation, AsksForDoubleBufferedRgbaWithDepthAndNothingElse) {
  Start();
  CreateMainContext(fake_window_system::Context());
  PIXELFORMATDESCRIPTOR expected{};
  expected.nSize = 40;
  expected.nVersion = 1;
  expected.dwFlags = 0x25;
  expected.iPixelType = 0;
  expected.cColorBits = 32;
  expected.cDepthBits = 24;
  expected.iLayerType = 0;
  const PIXELFORMATDESCRIPTOR& request = fake_window_system::LastRequest();
  EXPECT_EQ(request.dwFlags, 0x25u);
  EXPECT_EQ(request.cColorBits, 32);
  EXPECT_EQ(request.cDepthBits, 24);
  // Every other byte, padding included, is zero.
  EXPECT_EQ(std::memcmp(&request, &expected, sizeof expected), 0);
}

TEST_F(ContextCreation, ChoosesSetsAndMakesAContextOnTheMainPlane) {
  Start();
  HGLRC rc = CreateMainContext(fake_window_system::Context());
  EXPECT_EQ(rc, fake_window_system::RenderingContextMade());
  EXPECT_THAT(CallLog(), ElementsAre("GetObjectType(dc)", "ChoosePixelFormat(dc)", "GetPixelFormat(dc)",
                                     "SetPixelFormat(dc,3)", "wglCreateLayerContext(dc,0)"));
}

TEST_F(ContextCreation, AFormatAlreadyCarriedIsNotSetAgain) {
  fake_window_system::Script script;
  script.currentFormat = 3;
  Start(script);
  CreateMainContext(fake_window_system::Context());
  EXPECT_THAT(CallLog(), ElementsAre("GetObjectType(dc)", "ChoosePixelFormat(dc)", "GetPixelFormat(dc)",
                                     "wglCreateLayerContext(dc,0)"));
}

struct FailurePoint : TableCase {
  fake_window_system::Script script;
  const char* lastCall;
};

class ContextCreationFailure : public ContextCreation, public testing::WithParamInterface<FailurePoint> {};

TEST_P(ContextCreationFailure, RaisesTheOperatingSystemErrorAndStops) {
  Start(GetParam().script);
  try {
    CreateMainContext(fake_window_system::Context());
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, 1234u);
    EXPECT_THAT(error.what(), StartsWith("System Error. Code: 1234.\nscripted failure in "));
  }
  EXPECT_EQ(CallLog().back(), GetParam().lastCall);
}

fake_window_system::Script With(void (*change)(fake_window_system::Script&)) {
  fake_window_system::Script script;
  change(script);
  return script;
}

INSTANTIATE_TEST_SUITE_P(
    EachPoint, ContextCreationFailure,
    testing::Values(FailurePoint{"NoFormatFits", With([](auto& s) { s.chosenFormat = 0; }), "ChoosePixelFormat(dc)"},
                    FailurePoint{"FormatNotSet", With([](auto& s) { s.setFormatSucceeds = false; }),
                                 "SetPixelFormat(dc,3)"},
                    FailurePoint{"NoContext", With([](auto& s) { s.contextMade = false; }),
                                 "wglCreateLayerContext(dc,0)"}),
    CaseName);

// A call that fails without setting the last error, after an earlier call left a code there,
// as ChoosePixelFormat does under Wine: code 0 and the cause, never the earlier code.
struct SilentFailure : TableCase {
  fake_window_system::Script script;
  const char* cause;
};

class SilentContextCreationFailure : public ContextCreation, public testing::WithParamInterface<SilentFailure> {};

TEST_P(SilentContextCreationFailure, SaysCodeZeroAndTheCauseNeverAnEarlierCode) {
  fake_window_system::Script script = GetParam().script;
  script.failureRecorded = false;
  Start(script);
  x11SetError(1400, "Invalid window handle.");
  try {
    CreateMainContext(fake_window_system::Context());
    ActivateGLContext(fake_window_system::Context(), fake_window_system::RenderingContextMade());
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, 0u);
    EXPECT_EQ(error.what(), "A call to an OS function failed\n" + std::string(GetParam().cause));
  }
  fake_window_system::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    EachPoint, SilentContextCreationFailure,
    testing::Values(
        SilentFailure{"InvalidDeviceContext", With([](auto& s) { s.objectType = 0; }), "the device context is not valid"},
        SilentFailure{"NoFormatFits", With([](auto& s) { s.chosenFormat = 0; }),
                      "no pixel format fits the request (RGBA, 32 colour bits, 24 depth bits, drawable in a window)"},
        SilentFailure{"FormatNotSet", With([](auto& s) { s.setFormatSucceeds = false; }),
                      "the window could not take pixel format 3"},
        SilentFailure{"NoContext", With([](auto& s) { s.contextMade = false; }),
                      "the OpenGL driver is missing or refused it"},
        SilentFailure{"NotMadeCurrent", With([](auto& s) { s.madeCurrent = false; }),
                      "the OpenGL driver refused to make it current on the window"}),
    CaseName);

TEST_F(ContextCreation, AnInvalidDeviceContextFailsBeforeAnyFormatIsChosen) {
  fake_window_system::Script script;
  script.objectType = 0;
  for (HDC dc : {static_cast<HDC>(nullptr), fake_window_system::Context()}) {
    Start(script);
    EXPECT_THROW(CreateMainContext(dc), EOSError);
    EXPECT_EQ(CallLog().size(), 1u);
  }
}

TEST(OperatingSystemError, CodeZeroSaysOnlyThatACallFailed) {
  x11SetError(0, "ignored");
  try {
    RaiseLastOSError();
    FAIL() << "nothing raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, 0u);
    EXPECT_STREQ(error.what(), "A call to an OS function failed");
  }
}

TEST(Activation, AssertsTheDeviceContextFirstThenTheRenderingContext) {
  struct Case {
    HDC dc;
    HGLRC rc;
    const char* message;
  };
  const Case cases[] = {{nullptr, fake_window_system::RenderingContextMade(), "DC must not be 0"},
                        {fake_window_system::Context(), nullptr, "RC must not be 0"},
                        {nullptr, nullptr, "DC must not be 0"}};
  for (const Case& c : cases) {
    ClearCallLog();
    try {
      ActivateGLContext(c.dc, c.rc);
      ADD_FAILURE() << "no assertion for " << c.message;
    } catch (const EAssertionFailed& failure) {
      EXPECT_THAT(failure.what(), StartsWith(c.message));
      // The file as the source tree names it: the build machine's path never reaches a user.
      EXPECT_THAT(failure.what(), HasSubstr("(platform/gl_loader.cpp, line "));
    }
    EXPECT_TRUE(CallLog().empty()) << "nothing is made current after a failed assertion";
  }
}

TEST(Activation, AContextThatCannotBeMadeCurrentRaisesTheOperatingSystemError) {
  fake_window_system::Script script;
  script.madeCurrent = false;
  fake_window_system::Reset(script);
  ClearCallLog();
  try {
    ActivateGLContext(fake_window_system::Context(), fake_window_system::RenderingContextMade());
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_STREQ(error.what(), "System Error. Code: 1234.\nscripted failure in wglMakeCurrent");
  }
  EXPECT_THAT(CallLog(), ElementsAre("wglMakeCurrent(dc,rc)"));
  fake_window_system::Reset();
}

TEST(Activation, DeactivationMakesNoContextCurrent) {
  ClearCallLog();
  DeactivateGLContext();
  EXPECT_THAT(CallLog(), ElementsAre("wglMakeCurrent(null,null)"));
}

TEST(Loading, ResolvesWglAndGluAtLoadAndOpenGlOnlyAtActivation) {
  fake_window_system::Reset();
  gl = GLApi{};
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  EXPECT_TRUE(platformState.glLibrary.loadError.empty());
  EXPECT_NE(gl.wglCreateLayerContext, nullptr);
  EXPECT_NE(gl.wglMakeCurrent, nullptr);
  EXPECT_NE(gl.gluPerspective, nullptr);
  EXPECT_EQ(gl.glBegin, nullptr);

  ActivateGLContext(fake_window_system::Context(), fake_window_system::RenderingContextMade());
  EXPECT_NE(gl.glBegin, nullptr);
  EXPECT_NE(gl.glBitmap, nullptr);
}

TEST(Loading, MissingGluStillLoadsOpenGlButActivationNamesIt) {
  EXPECT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU-missing.so.1"));
  EXPECT_EQ(gl.gluPerspective, nullptr);
  try {
    ActivateGLContext(fake_window_system::Context(), fake_window_system::RenderingContextMade());
    FAIL() << "a missing GLU library must not go unnoticed until the first frame";
  } catch (const EOSError& error) {
    EXPECT_THAT(error.what(), HasSubstr("libGLU-missing.so.1"));
  }
}

TEST(Loading, MissingOpenGlReturnsFalseAndSaysWhichLibrary) {
  EXPECT_FALSE(LoadGLLibraries("libGL-missing.so.1", "libGLU.so.1"));
  EXPECT_EQ(gl.wglCreateLayerContext, nullptr);
  EXPECT_THAT(platformState.glLibrary.loadError, HasSubstr("libGL-missing.so.1"));
  fake_window_system::Reset();
}

// In the words of the GLU library's error, and before any pixel format is chosen: without the
// library there is none to choose.
TEST(Loading, WithoutTheOpenGlLibraryContextCreationRaisesItsLoadError) {
  fake_window_system::Reset();
  LoadGLLibraries("libGL-missing.so.1", "libGLU.so.1");
  ClearCallLog();
  try {
    CreateMainContext(fake_window_system::Context());
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, static_cast<uint32_t>(ELIBACC));
    EXPECT_EQ(error.what(), "System Error. Code: " + std::to_string(ELIBACC) +
                                ".\nThe OpenGL library libGL-missing.so.1 could not be loaded: libGL-missing.so.1: "
                                "cannot open shared object file: No such file or directory");
  }
  EXPECT_THAT(CallLog(), ElementsAre("GetObjectType(dc)"));
  fake_window_system::Reset();
}

}  // namespace
