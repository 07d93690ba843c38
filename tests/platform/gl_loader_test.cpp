// The GL loader on the null backend: what it asks of the window system, in which order, and
// the error it raises at each point where context creation can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gl_loader.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/gl_api.h"
#include "platform/null/call_log.h"
#include "platform/null/null_platform.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "tests/support/recording_gl.h"
#include "tests/support/table_case.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The sentence of each cause, as the loader hands it to the backend.
constexpr const char* kNoFormatFits =
    "no pixel format fits the request (RGBA, 32 colour bits, 24 depth bits, drawable in a window)";

// A window of the null backend with its device context, the libraries loaded, and the log
// cleared.
class Loader : public testing::Test {
 protected:
  void SetUp() override {
    nullReset();
    nullSetModuleSymbols(RecordedEntryPoint);
    Application->Initialize();
    form_ = new TForm({0, 0, 320, 240, "Loader test"});
    dc_ = GetDC(form_->Handle());
    ASSERT_TRUE(LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName));
    ClearCallLog();
  }
  // A context a failing test made goes too, as it would with the process.
  void TearDown() override {
    ReleaseDC(form_->Handle(), dc_);
    delete form_;
    platformStop();
    nullReset();
  }

  HGLRC CreateMainContext() { return CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0); }

  // The operating-system error the main window's context request raises.
  EOSError ContextCreationError() {
    try {
      CreateMainContext();
    } catch (const EOSError& error) {
      return error;
    }
    ADD_FAILURE() << "no error raised";
    return EOSError(0, "");
  }

  RecordingGL recorder_;
  TForm* form_ = nullptr;
  HDC dc_ = nullptr;
};

TEST_F(Loader, AsksForDoubleBufferedRgbaWithDepthAndNothingElse) {
  CreateMainContext();
  PIXELFORMATDESCRIPTOR expected{};
  expected.nSize = 40;
  expected.nVersion = 1;
  expected.dwFlags = 0x25;
  expected.iPixelType = 0;
  expected.cColorBits = 32;
  expected.cDepthBits = 24;
  expected.iLayerType = 0;
  const PIXELFORMATDESCRIPTOR& request = nullLastPixelFormatRequest();
  EXPECT_EQ(request.dwFlags, 0x25u);
  EXPECT_EQ(request.cColorBits, 32);
  EXPECT_EQ(request.cDepthBits, 24);
  // Every other byte, padding included, is zero.
  EXPECT_EQ(std::memcmp(&request, &expected, sizeof expected), 0);
}

TEST_F(Loader, ChoosesSetsAndMakesAContextOnTheMainPlane) {
  HGLRC rc = CreateMainContext();
  EXPECT_NE(rc, nullptr);
  EXPECT_THAT(CallLog(), ElementsAre("GetObjectType(dc1)", "ChoosePixelFormat(dc1)", "GetPixelFormat(dc1)",
                                     "SetPixelFormat(dc1,1)", "wglCreateLayerContext(dc1,0)=rc1"));
  EXPECT_EQ(GetPixelFormat(dc_), 1);
}

TEST_F(Loader, AFormatAlreadyCarriedIsNotSetAgain) {
  ASSERT_TRUE(SetPixelFormat(dc_, 1, nullptr));
  ClearCallLog();
  CreateMainContext();
  EXPECT_THAT(CallLog(), ElementsAre("GetObjectType(dc1)", "ChoosePixelFormat(dc1)", "GetPixelFormat(dc1)",
                                     "wglCreateLayerContext(dc1,0)=rc1"));
}

struct FailurePoint : TableCase {
  const char* call;
  const char* cause;
};

class ContextCreationFailure : public Loader, public testing::WithParamInterface<FailurePoint> {};

// The code the failed call recorded; the loader's cause, then the call's own text.
TEST_P(ContextCreationFailure, RaisesTheOperatingSystemErrorAndStops) {
  nullFailCall(GetParam().call, 1234);
  const EOSError error = ContextCreationError();
  EXPECT_EQ(error.ErrorCode, 1234u);
  EXPECT_STREQ(error.what(), ("System Error. Code: 1234.\nNo OpenGL context could be made: " +
                              std::string(GetParam().cause) + ".\nscripted failure in " + GetParam().call)
                                 .c_str());
  EXPECT_THAT(CallLog().back(), StartsWith(GetParam().call));
}

INSTANTIATE_TEST_SUITE_P(
    EachPoint, ContextCreationFailure,
    testing::Values(FailurePoint{"InvalidDeviceContext", "GetObjectType", "the device context is not valid"},
                    FailurePoint{"NoFormatFits", "ChoosePixelFormat", kNoFormatFits},
                    FailurePoint{"FormatNotSet", "SetPixelFormat", "the window could not take pixel format 1"},
                    FailurePoint{"NoContext", "wglCreateLayerContext", "the OpenGL driver is missing or refused it"}),
    CaseName);

// A call that fails without setting the last error, after an earlier call left a code there,
// as ChoosePixelFormat does under Wine: code 0 and the cause, never the earlier code.
class SilentContextCreationFailure : public Loader, public testing::WithParamInterface<FailurePoint> {};

TEST_P(SilentContextCreationFailure, SaysCodeZeroAndTheCauseNeverAnEarlierCode) {
  nullFailCall(GetParam().call, 0);
  SetLastError(1400);
  try {
    ActivateGLContext(dc_, CreateMainContext());
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, 0u);
    EXPECT_EQ(error.what(),
              "A call to an OS function failed\nNo OpenGL context could be made: " + std::string(GetParam().cause) + ".");
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachPoint, SilentContextCreationFailure,
    testing::Values(FailurePoint{"InvalidDeviceContext", "GetObjectType", "the device context is not valid"},
                    FailurePoint{"NoFormatFits", "ChoosePixelFormat", kNoFormatFits},
                    FailurePoint{"FormatNotSet", "SetPixelFormat", "the window could not take pixel format 1"},
                    FailurePoint{"NoContext", "wglCreateLayerContext", "the OpenGL driver is missing or refused it"},
                    FailurePoint{"NotMadeCurrent", "wglMakeCurrent",
                                 "the OpenGL driver refused to make it current on the window"}),
    CaseName);

TEST_F(Loader, AnInvalidDeviceContextFailsBeforeAnyFormatIsChosen) {
  HDC released = GetDC(form_->Handle());
  ReleaseDC(form_->Handle(), released);
  for (HDC dc : {static_cast<HDC>(nullptr), released}) {
    ClearCallLog();
    EXPECT_THROW(CreateGLContext(dc, opDoubleBuffered, 32, 24, 0, 0, 0, 0), EOSError);
    EXPECT_EQ(CallLog().size(), 1u) << CallLog().back();
  }
}

TEST_F(Loader, ActivationAssertsTheDeviceContextFirstThenTheRenderingContext) {
  const HGLRC rc = CreateMainContext();
  struct Case {
    HDC dc;
    HGLRC rc;
    const char* message;
  };
  const Case cases[] = {{nullptr, rc, "DC must not be 0"}, {dc_, nullptr, "RC must not be 0"},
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
    EXPECT_THAT(CallLog(), ElementsAre()) << "nothing is made current after a failed assertion";
  }
}

TEST_F(Loader, AContextThatCannotBeMadeCurrentRaisesTheOperatingSystemError) {
  const HGLRC rc = CreateMainContext();
  nullFailCall("wglMakeCurrent", 1234);
  ClearCallLog();
  try {
    ActivateGLContext(dc_, rc);
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_STREQ(error.what(),
                 "System Error. Code: 1234.\nNo OpenGL context could be made: the OpenGL driver refused to make it "
                 "current on the window.\nscripted failure in wglMakeCurrent");
  }
  EXPECT_THAT(CallLog(), ElementsAre("wglMakeCurrent(dc1,rc1)"));
}

TEST_F(Loader, DeactivationMakesNoContextCurrent) {
  DeactivateGLContext();
  EXPECT_THAT(CallLog(), ElementsAre("wglMakeCurrent(null,null)"));
}

TEST_F(Loader, ResolvesWglAndGluAtLoadAndOpenGlOnlyAtActivation) {
  gl = GLApi{};
  ASSERT_TRUE(LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName));
  EXPECT_TRUE(platformState.glLibrary.loadError.empty());
  EXPECT_NE(gl.wglCreateLayerContext, nullptr);
  EXPECT_NE(gl.wglMakeCurrent, nullptr);
  EXPECT_NE(gl.gluPerspective, nullptr);
  EXPECT_EQ(gl.glBegin, nullptr);

  ActivateGLContext(dc_, CreateMainContext());
  EXPECT_NE(gl.glBegin, nullptr);
  EXPECT_NE(gl.glBitmap, nullptr);
}

// A lack that would only show in the first frame is raised when the context is made current.
TEST_F(Loader, AnEntryPointTheLibraryLacksIsNamedAtActivation) {
  nullSetModuleSymbols([](const char* name) { return std::strcmp(name, "glBitmap") == 0 ? nullptr : RecordedEntryPoint(name); });
  ASSERT_TRUE(LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName));
  try {
    ActivateGLContext(dc_, CreateMainContext());
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, static_cast<uint32_t>(ELIBACC));
    EXPECT_THAT(error.what(), testing::EndsWith("\nThese OpenGL entry points are missing: glBitmap."));
  }
}

TEST_F(Loader, MissingGluStillLoadsOpenGlButActivationNamesIt) {
  EXPECT_TRUE(LoadGLLibraries(kOpenGLLibraryName, "libGLU-missing.so.1"));
  EXPECT_EQ(gl.gluPerspective, nullptr);
  try {
    ActivateGLContext(dc_, CreateMainContext());
    FAIL() << "a missing GLU library must not go unnoticed until the first frame";
  } catch (const EOSError& error) {
    EXPECT_THAT(error.what(), HasSubstr("The GLU library libGLU-missing.so.1 could not be loaded: "));
  }
}

TEST_F(Loader, MissingOpenGlReturnsFalseAndSaysWhichLibrary) {
  EXPECT_FALSE(LoadGLLibraries("libGL-missing.so.1", kGLULibraryName));
  EXPECT_EQ(gl.wglCreateLayerContext, nullptr);
  EXPECT_EQ(platformState.glLibrary.loadError,
            "The OpenGL library libGL-missing.so.1 could not be loaded: libGL-missing.so.1: no such library");
}

// In the words of the library's load error, and before any pixel format is chosen: without
// the library there is none to choose.
TEST_F(Loader, WithoutTheOpenGlLibraryContextCreationRaisesItsLoadError) {
  LoadGLLibraries("libGL-missing.so.1", kGLULibraryName);
  ClearCallLog();
  const EOSError error = ContextCreationError();
  EXPECT_EQ(error.ErrorCode, platformState.glLibrary.errorCode);
  EXPECT_NE(error.ErrorCode, 0u);
  EXPECT_EQ(error.what(), "System Error. Code: " + std::to_string(error.ErrorCode) + ".\n" +
                              platformState.glLibrary.loadError);
  EXPECT_THAT(CallLog(), ElementsAre("GetObjectType(dc1)"));
}

}  // namespace
