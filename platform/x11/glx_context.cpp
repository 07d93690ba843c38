#include "platform/x11/glx_context.h"

#include <cerrno>
#include <string>

#include "platform/entry_points.h"
#include "platform/gl_api.h"
#include "platform/loader_backend.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/x11/device_context.h"
#include "platform/x11/font_bitmaps.h"
#include "platform/x11/last_error.h"
#include "platform/x11/native_window.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/x_errors.h"

namespace {
const EntryPoint kGlxEntryPoints[] = {
    ENTRY_POINT(glx, glXQueryExtension),        ENTRY_POINT(glx, glXGetFBConfigs),
    ENTRY_POINT(glx, glXGetFBConfigAttrib),     ENTRY_POINT(glx, glXGetVisualFromFBConfig),
    ENTRY_POINT(glx, glXCreateNewContext),      ENTRY_POINT(glx, glXMakeContextCurrent),
    ENTRY_POINT(glx, glXDestroyContext),        ENTRY_POINT(glx, glXSwapBuffers),
};
}  // namespace

// The WGL calls are ours, over the GLX functions of the OpenGL library.
void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary) {
  ResolveEntryPoints(glLibrary, kGlxEntryPoints);
  const bool loaded = glLibrary.handle != nullptr;
  gl.wglCreateLayerContext = loaded ? wglCreateLayerContext : nullptr;
  gl.wglMakeCurrent = loaded ? wglMakeCurrent : nullptr;
  gl.wglDeleteContext = loaded ? wglDeleteContext : nullptr;
  gl.wglUseFontBitmapsA = loaded ? wglUseFontBitmapsA : nullptr;
}

// The program's sentence, naming the display and the cause; then the stand-in's own text for
// the last error, if it left one, on a line of its own: the X error, the library's message.
void platformRaiseContextFailure(const std::string& cause) {
  const X11State& x11 = platformState.x11;
  std::string text = "No OpenGL context could be made";
  if (x11.display != nullptr) text.append(" on the X display ").append(DisplayString(x11.display));
  text.append(": ").append(cause).append(".");
  if (x11.lastErrorCode != 0 && !x11.lastErrorText.empty()) text.append("\n").append(x11.lastErrorText);
  RaiseOSError(x11.lastErrorCode, text);
}

HGLRC wglCreateLayerContext(HDC dc, int layer) {
  if (layer != 0) {
    x11SetError(EINVAL, "Only the main plane (layer 0) has rendering contexts.");
    return nullptr;
  }
  GLXFBConfig config = x11FramebufferConfig(dc, GetPixelFormat(dc));
  if (config == nullptr || glx.glXCreateNewContext == nullptr) return nullptr;
  Display* display = dc->window->display;
  x11BeginCheckedRequests();
  GLXContext context = glx.glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  // The X error, if any, arrives only now, after the call: its text says why, the code that
  // the driver refused.
  if (!x11EndCheckedRequests(display)) {
    if (context != nullptr) glx.glXDestroyContext(display, context);
    x11SetError(ENODEV, x11ErrorText());
    return nullptr;
  }
  if (context == nullptr) {
    x11SetError(ENODEV, "");
    return nullptr;
  }
  return new RenderingContext{display, context};
}

BOOL wglMakeCurrent(HDC dc, HGLRC rc) {
  if (glx.glXMakeContextCurrent == nullptr) return false;
  if (dc == nullptr && rc == nullptr) {
    Display*& currentDisplay = platformState.x11.currentContextDisplay;
    if (currentDisplay == nullptr) return true;
    const bool released = glx.glXMakeContextCurrent(currentDisplay, None, None, nullptr);
    currentDisplay = nullptr;
    return released;
  }
  if (GetObjectType(dc) != OBJ_DC || rc == nullptr) {
    x11SetError(EINVAL, "The device context or the rendering context is not valid.");
    return false;
  }
  const Window window = dc->window->xid;
  x11BeginCheckedRequests();
  const bool current = glx.glXMakeContextCurrent(rc->display, window, window, rc->context);
  const bool clean = x11EndCheckedRequests(rc->display);
  if (current) platformState.x11.currentContextDisplay = rc->display;
  if (current && clean) return true;
  x11SetError(ENODEV, clean ? "" : x11ErrorText());
  return false;
}

BOOL wglDeleteContext(HGLRC rc) {
  if (rc == nullptr) return false;
  glx.glXDestroyContext(rc->display, rc->context);
  delete rc;
  return true;
}
