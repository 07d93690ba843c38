/*
 * Provides the WGL context calls on top of GLX: a context is created from the framebuffer config
 * behind dc's pixel format, made current on dc's window and later destroyed. Creating and
 * activating run between BeginCheckedXRequests and EndCheckedXRequests, so an X error turns into a
 * failed call with a stored message. The display of the current context is kept in platformState
 * for the release call, whose null arguments name no display.
 */
#include "platform/glx_context.h"

#include <cerrno>
#include <string>

#include "platform/native_window.h"
#include "platform/os_error.h"
#include "platform/pixel_format.h"
#include "platform/platform_state.h"
#include "platform/x_errors.h"

namespace {
constexpr const char* kDriverRefused = "the OpenGL driver is missing or refused it";
}  // namespace

void SetContextFailure(uint32_t code, Display* display, const std::string& cause, const std::string& detail) {
  // With display :0 and kDriverRefused this reads "No OpenGL context could be made on the X
  // display :0: the OpenGL driver is missing or refused it."; a detail follows on its own line.
  std::string text = std::string("No OpenGL context could be made on the X display ") + DisplayString(display) +
                     ": " + cause + ".";
  if (!detail.empty()) text += "\n" + detail;
  SetLastError(code, text);
}

HGLRC wglCreateLayerContext(HDC dc, int layer) {
  if (layer != 0) {
    SetLastError(EINVAL, "Only the main plane (layer 0) has rendering contexts.");
    return nullptr;
  }
  GLXFBConfig config = FramebufferConfigOf(dc, GetPixelFormat(dc));
  if (config == nullptr || glx.glXCreateNewContext == nullptr) return nullptr;
  Display* display = dc->window->display;
  BeginCheckedXRequests();
  GLXContext context = glx.glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  // The X error, if any, arrives only now, after the call: it is the detail, not the cause.
  if (!EndCheckedXRequests(display)) {
    // A context may have come back although an X error was caught, so it is destroyed here rather
    // than leaked.
    if (context != nullptr) glx.glXDestroyContext(display, context);
    SetContextFailure(ENODEV, display, kDriverRefused, GetLastErrorText());
    return nullptr;
  }
  if (context == nullptr) {
    SetContextFailure(ENODEV, display, kDriverRefused);
    return nullptr;
  }
  return new RenderingContext{display, context};
}

bool wglMakeCurrent(HDC dc, HGLRC rc) {
  if (glx.glXMakeContextCurrent == nullptr) return false;
  if (dc == nullptr && rc == nullptr) {
    Display*& currentDisplay = platformState.currentContextDisplay;
    if (currentDisplay == nullptr) return true;
    const bool released = glx.glXMakeContextCurrent(currentDisplay, None, None, nullptr);
    currentDisplay = nullptr;
    return released;
  }
  if (GetObjectType(dc) != OBJ_DC || rc == nullptr) {
    SetLastError(EINVAL, "The device context or the rendering context is not valid.");
    return false;
  }
  const Window window = dc->window->xid;
  BeginCheckedXRequests();
  const bool current = glx.glXMakeContextCurrent(rc->display, window, window, rc->context);
  const bool clean = EndCheckedXRequests(rc->display);
  // Recorded even when an X error was caught, so that a later call with two nulls can still
  // release the context.
  if (current) platformState.currentContextDisplay = rc->display;
  if (current && clean) return true;
  SetContextFailure(ENODEV, rc->display, "the OpenGL driver refused to make it current on the window",
                    clean ? "" : GetLastErrorText());
  return false;
}

bool wglDeleteContext(HGLRC rc) {
  if (rc == nullptr) return false;
  glx.glXDestroyContext(rc->display, rc->context);
  delete rc;
  return true;
}
