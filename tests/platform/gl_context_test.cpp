// Context creation against real GLX on a private X server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/font_bitmaps.h"
#include "platform/x11/glx_context.h"
#include "platform/x11/native_window.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/x11_state.h"
#include "platform/x11/x_errors.h"
#include "tests/support/table_case.h"
#include "tests/support/x_fixture.h"
#include "tests/support/x_tools.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The loader's cause when no pixel format can be chosen: it says what was asked for, and the
// stand-in's own text, on the next line, what the display lacks.
const std::string kNoFormatFits =
    "no pixel format fits the request (RGBA, 32 colour bits, 24 depth bits, drawable in a window)";

// A form's window and its device context on the server, which the program reaches through
// DISPLAY as it would its user's.
class OnXServer : public OnPrivateXServer {
 protected:
  explicit OnXServer(const XServerOptions& options = {.windowManager = false}) : OnPrivateXServer(options) {}

  void SetUp() override {
    OnPrivateXServer::SetUp();
    if (HasFatalFailure()) return;
    setenv("DISPLAY", server_.Name().c_str(), 1);
    Application->Initialize();
    form_ = new TForm({0, 0, 320, 240, "Context test"});
    dc_ = GetDC(form_->Handle());
  }
  void TearDown() override {
    if (form_ != nullptr) {
      ReleaseDC(form_->Handle(), dc_);
      delete form_;
      platformStop();
    }
    OnPrivateXServer::TearDown();
  }

  // The text of the operating-system error the main window's context request raises; empty
  // when it raises none.
  std::string ContextCreationError() {
    try {
      CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0);
    } catch (const EOSError& error) {
      return error.what();
    }
    return "";
  }

  int Attribute(int format, int name) {
    int value = -1;
    glx.glXGetFBConfigAttrib(x11State.display, x11FramebufferConfig(dc_, format), name, &value);
    return value;
  }

  TForm* form_ = nullptr;
  HDC dc_ = nullptr;
};

TEST_F(OnXServer, CreatesADoubleBufferedContextOnTheClosestFormat) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  HGLRC rc = CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0);
  ASSERT_NE(rc, nullptr);
  const int format = GetPixelFormat(dc_);
  ASSERT_GT(format, 0);
  EXPECT_EQ(Attribute(format, GLX_DOUBLEBUFFER), 1);
  EXPECT_EQ(Attribute(format, GLX_BUFFER_SIZE), 32);
  EXPECT_EQ(Attribute(format, GLX_DEPTH_SIZE), 24);
  EXPECT_EQ(Attribute(format, GLX_STENCIL_SIZE), 0);
  EXPECT_EQ(Attribute(format, GLX_SAMPLES), 0);
  XWindowAttributes attributes;
  XGetWindowAttributes(x11State.display, form_->Handle()->xid, &attributes);
  EXPECT_EQ(attributes.depth, 24) << "the window takes the screen's depth, not an ARGB visual";

  ActivateGLContext(dc_, rc);
  EXPECT_NE(gl.glBegin, nullptr);
  // The same format on the same window is accepted without being set again.
  HGLRC second = CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(GetPixelFormat(dc_), format);

  DeactivateGLContext();
  EXPECT_TRUE(platformDeleteContext(second));
  EXPECT_TRUE(platformDeleteContext(rc));
}

TEST_F(OnXServer, TheWglCallsComeWithTheOpenGlLibraryAndAreOursOverGlx) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  EXPECT_NE(glx.glXCreateNewContext, nullptr);
  EXPECT_NE(glx.glXSwapBuffers, nullptr);
  EXPECT_EQ(gl.wglCreateLayerContext, &platformCreateContext);
  EXPECT_EQ(gl.wglMakeCurrent, &platformMakeContextCurrent);
  EXPECT_EQ(gl.wglDeleteContext, &platformDeleteContext);
  EXPECT_EQ(gl.wglUseFontBitmapsA, &standInUseFontBitmaps);

  EXPECT_FALSE(LoadGLLibraries("libGL-missing.so.1", "libGLU.so.1"));
  EXPECT_EQ(glx.glXCreateNewContext, nullptr);
  EXPECT_EQ(gl.wglCreateLayerContext, nullptr);
  EXPECT_EQ(gl.wglUseFontBitmapsA, nullptr);
}

TEST_F(OnXServer, AWindowKeepsTheFormatItWasGiven) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  platformDeleteContext(CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0));
  const int format = GetPixelFormat(dc_);
  EXPECT_FALSE(SetPixelFormat(dc_, format == 1 ? 2 : 1, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(EEXIST));
  EXPECT_EQ(GetPixelFormat(dc_), format);
}

// The library's own load error, as for the GLU library: the code, then the library named.
TEST_F(OnXServer, AMissingOpenGlLibraryIsNamedInTheError) {
  EXPECT_FALSE(LoadGLLibraries("libGL-missing.so.1", "libGLU.so.1"));
  EXPECT_EQ(ContextCreationError(), "System Error. Code: " + std::to_string(ELIBACC) +
                                        ".\nThe OpenGL library libGL-missing.so.1 could not be loaded: "
                                        "libGL-missing.so.1: cannot open shared object file: No such file or "
                                        "directory");
  EXPECT_EQ(GetPixelFormat(dc_), 0);
}

// A stand-in that fails without recording why, after an earlier failure left its record: the
// error says code 0 and the cause, not the earlier failure.
TEST_F(OnXServer, AFailureWithoutARecordGivesCodeZeroAndTheCause) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  const GLXApi loaded = glx;
  glx.glXCreateNewContext = nullptr;
  standInSetError(EEXIST, "an earlier failure");
  const std::string error = ContextCreationError();
  glx = loaded;
  EXPECT_EQ(error, "A call to an OS function failed\nNo OpenGL context could be made on the X display " +
                       server_.Name() + ": the OpenGL driver is missing or refused it.");
}

TEST_F(OnXServer, AnOpenGlLibraryWithoutTheGlxFunctionsIsSaidToLackThem) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  const GLXApi loaded = glx;
  glx.glXGetFBConfigs = nullptr;
  const std::string error = ContextCreationError();
  glx = loaded;
  EXPECT_EQ(error, "System Error. Code: " + std::to_string(ELIBACC) +
                       ".\nNo OpenGL context could be made on the X display " + server_.Name() + ": " +
                       kNoFormatFits + ".\nThe OpenGL library lacks GLX functions.");
}

TEST_F(OnXServer, ARequestNoConfigurationFitsSaysWhatWasAskedFor) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  try {
    CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 7);  // no overlay planes here
    FAIL() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_THAT(error.what(), StartsWith("System Error. Code: " + std::to_string(ENOENT) +
                                         ".\nNo OpenGL context could be made on the X display " + server_.Name() +
                                         ": " + kNoFormatFits + ".\nNone of the display's "));
    EXPECT_THAT(error.what(), EndsWith(" on layer 7."));
  }
}

TEST_F(OnXServer, AnXProtocolErrorBecomesTheOperatingSystemErrorAndTheProcessLives) {
  Display* display = x11State.display;
  x11BeginCheckedRequests();
  XMapWindow(display, 0x1234567);  // no such window
  EXPECT_FALSE(x11EndCheckedRequests(display));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(BadWindow));
  try {
    RaiseLastOSError();
    FAIL() << "nothing raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, static_cast<uint32_t>(BadWindow));
    EXPECT_THAT(error.what(), HasSubstr("BadWindow"));
  }
}

// The line an X error adds names the request that failed: a core request by its own name,
// an extension's by the extension's name and the request's.
TEST_F(OnXServer, AnXErrorNamesTheCoreRequestThatFailed) {
  Display* display = x11State.display;
  x11BeginCheckedRequests();
  XMapWindow(display, 0x1234567);  // no such window
  ASSERT_FALSE(x11EndCheckedRequests(display));
  EXPECT_EQ(standInErrorText(), "X error: BadWindow (invalid Window parameter) (request X_MapWindow)");
}

// The X11 backend's record of the last error, raised: a record without a code says nothing
// about the call that failed.
TEST(OperatingSystemError, CodeZeroSaysOnlyThatACallFailed) {
  standInSetError(0, "ignored");
  try {
    RaiseLastOSError();
    FAIL() << "nothing raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, 0u);
    EXPECT_STREQ(error.what(), "A call to an OS function failed");
  }
}

class WithoutDriver : public OnXServer {
 protected:
  void SetUp() override {
    setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    OnXServer::SetUp();
  }
  void TearDown() override {
    OnXServer::TearDown();
    unsetenv("LIBGL_DRIVERS_PATH");
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
  }
};

TEST_F(WithoutDriver, TheRefusedContextRequestIsNamedByItsExtension) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  const std::vector<std::string> lines = Lines(ContextCreationError());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "System Error. Code: " + std::to_string(ENODEV) + ".");
  EXPECT_THAT(lines[2], StartsWith("X error: Bad"));
  EXPECT_THAT(lines[2], EndsWith(" (GLX request X_GLXCreateNewContext)"));
}

// GLX calls that fail as a missing or refusing driver makes them fail. The X error a call
// raises comes back only once the requests are synchronised, after the call has returned.
namespace refusing_glx {
Display* display = nullptr;
bool raisesXError = false;
GLXContext madeContext = nullptr;
std::vector<GLXContext> destroyed;

void RaiseXErrorIfAsked() {
  if (raisesXError) XMapWindow(display, 0x1234567);  // no such window
}
GLXContext CreateNewContext(Display*, GLXFBConfig, int, GLXContext, Bool) {
  RaiseXErrorIfAsked();
  return madeContext;
}
Bool MakeContextCurrent(Display*, GLXDrawable, GLXDrawable, GLXContext) {
  RaiseXErrorIfAsked();
  return False;
}
void DestroyContext(Display*, GLXContext context) { destroyed.push_back(context); }
}  // namespace refusing_glx

struct Refusal : TableCase {
  bool raisesXError;
  bool madeContext;  // the call hands back a context all the same
};

class RefusingDriver : public OnXServer, public testing::WithParamInterface<Refusal> {
 protected:
  void SetUp() override {
    OnXServer::SetUp();
    ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
    realGlx_ = glx;
    refusing_glx::display = x11State.display;
    refusing_glx::raisesXError = GetParam().raisesXError;
    refusing_glx::madeContext = GetParam().madeContext ? reinterpret_cast<GLXContext>(&realGlx_) : nullptr;
    refusing_glx::destroyed.clear();
  }
  void TearDown() override {
    glx = realGlx_;
    OnXServer::TearDown();
  }

  // The program's own sentence first, then the X error's detail on a line of its own.
  void ExpectDriverMessage(const std::string& error, uint32_t code, const std::string& cause) {
    const std::vector<std::string> lines = Lines(error);
    ASSERT_GE(lines.size(), 2u) << error;
    EXPECT_EQ(lines[0], "System Error. Code: " + std::to_string(code) + ".");
    EXPECT_EQ(lines[1], "No OpenGL context could be made on the X display " + server_.Name() + ": " + cause + ".");
    if (GetParam().raisesXError) {
      ASSERT_EQ(lines.size(), 3u) << error;
      EXPECT_THAT(lines[2], StartsWith("X error: BadWindow"));
    } else {
      EXPECT_EQ(lines.size(), 2u) << error;
    }
  }

  GLXApi realGlx_{};
};

TEST_P(RefusingDriver, ARefusedContextIsSaidToBeTheDriversDoing) {
  glx.glXCreateNewContext = refusing_glx::CreateNewContext;
  glx.glXDestroyContext = refusing_glx::DestroyContext;
  ExpectDriverMessage(ContextCreationError(), ENODEV, "the OpenGL driver is missing or refused it");
  if (GetParam().madeContext)
    EXPECT_THAT(refusing_glx::destroyed, ElementsAre(refusing_glx::madeContext)) << "made with an error, let go";
  else
    EXPECT_TRUE(refusing_glx::destroyed.empty());
}

INSTANTIATE_TEST_SUITE_P(Glx, RefusingDriver,
                         testing::Values(Refusal{"WithAnXError", true, false}, Refusal{"Silently", false, false},
                                         Refusal{"WithAnXErrorButAContext", true, true}),
                         CaseName);

class RefusingToMakeCurrent : public RefusingDriver {};

TEST_P(RefusingToMakeCurrent, AContextThatCannotBeMadeCurrentIsSaidToBeTheDriversDoing) {
  HGLRC rc = CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0);
  ASSERT_NE(rc, nullptr);
  glx.glXMakeContextCurrent = refusing_glx::MakeContextCurrent;
  std::string error;
  try {
    ActivateGLContext(dc_, rc);
  } catch (const EOSError& raised) {
    error = raised.what();
  }
  glx = realGlx_;
  ExpectDriverMessage(error, ENODEV, "the OpenGL driver refused to make it current on the window");
  platformDeleteContext(rc);
}

INSTANTIATE_TEST_SUITE_P(Glx, RefusingToMakeCurrent,
                         testing::Values(Refusal{"WithAnXError", true, false}, Refusal{"Silently", false, false}),
                         CaseName);

class WithoutGlx : public OnXServer {
 protected:
  WithoutGlx() : OnXServer({.windowManager = false, .serverArguments = {"-extension", "GLX"}}) {}
};

TEST_F(WithoutGlx, ContextCreationRaisesTheOperatingSystemError) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  EXPECT_EQ(ContextCreationError(), "System Error. Code: " + std::to_string(ENOSYS) +
                                        ".\nNo OpenGL context could be made on the X display " + server_.Name() +
                                        ": " + kNoFormatFits + ".\nThe display has no GLX extension.");
  EXPECT_EQ(GetPixelFormat(dc_), 0);
}

}  // namespace
