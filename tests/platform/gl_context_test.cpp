// Context creation against real GLX on a private X server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <cerrno>
#include <string>

#include "platform/forms.h"
#include "platform/gl_loader.h"
#include "platform/os_error.h"
#include "platform/pixel_format.h"
#include "platform/x_errors.h"
#include "tests/support/x_server.h"

namespace {

using testing::HasSubstr;

class OnXServer : public testing::Test {
 protected:
  explicit OnXServer(XServerOptions options = {.windowManager = false}) : server_(options) {}

  void SetUp() override {
    ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server_.Name().c_str(), 1);
    Application->Initialize();
    form_ = new TForm({0, 0, 320, 240, "Context test"});
    dc_ = GetDC(form_->Handle());
  }
  void TearDown() override {
    ReleaseDC(form_->Handle(), dc_);
    delete form_;
    XCloseDisplay(Application->XDisplay());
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
    gl.glXGetFBConfigAttrib(Application->XDisplay(), FramebufferConfigOf(dc_, format), name, &value);
    return value;
  }

  XServer server_;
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
  XGetWindowAttributes(Application->XDisplay(), form_->Handle()->xid, &attributes);
  EXPECT_EQ(attributes.depth, 24) << "the window takes the screen's depth, not an ARGB visual";

  ActivateGLContext(dc_, rc);
  EXPECT_NE(gl.glBegin, nullptr);
  // The same format on the same window is accepted without being set again.
  HGLRC second = CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(GetPixelFormat(dc_), format);

  DeactivateGLContext();
  EXPECT_TRUE(wglDeleteContext(second));
  EXPECT_TRUE(wglDeleteContext(rc));
}

TEST_F(OnXServer, AWindowKeepsTheFormatItWasGiven) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  wglDeleteContext(CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0));
  const int format = GetPixelFormat(dc_);
  EXPECT_FALSE(SetPixelFormat(dc_, format == 1 ? 2 : 1, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(EEXIST));
  EXPECT_EQ(GetPixelFormat(dc_), format);
}

TEST_F(OnXServer, AMissingOpenGlLibraryIsNamedInTheError) {
  EXPECT_FALSE(LoadGLLibraries("libGL-missing.so.1", "libGLU.so.1"));
  EXPECT_THAT(ContextCreationError(), HasSubstr("libGL-missing.so.1"));
}

TEST_F(OnXServer, AnXProtocolErrorBecomesTheOperatingSystemErrorAndTheProcessLives) {
  Display* display = Application->XDisplay();
  BeginCheckedXRequests();
  XMapWindow(display, 0x1234567);  // no such window
  EXPECT_FALSE(EndCheckedXRequests(display));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(BadWindow));
  try {
    RaiseLastOSError();
    FAIL() << "nothing raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, static_cast<uint32_t>(BadWindow));
    EXPECT_THAT(error.what(), HasSubstr("BadWindow"));
  }
}

class WithoutGlx : public OnXServer {
 protected:
  WithoutGlx() : OnXServer({.windowManager = false, .serverArguments = {"-extension", "GLX"}}) {}
};

TEST_F(WithoutGlx, ContextCreationRaisesTheOperatingSystemError) {
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  const std::string error = ContextCreationError();
  EXPECT_THAT(error, HasSubstr("System Error. Code: "));
  EXPECT_THAT(error, HasSubstr("GLX"));
  EXPECT_EQ(GetPixelFormat(dc_), 0);
}

}  // namespace
