#include "platform/x11/glx_context.h"

#include <cerrno>
#include <string>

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

constexpr const char* kDriverRefused = "the OpenGL driver is missing or refused it";

struct EntryPoint {
  const char* name;
  void** slot;
};

#define GLX_ENTRY(name) EntryPoint{#name, reinterpret_cast<void**>(&glx.name)}

const EntryPoint kGlxEntryPoints[] = {
    GLX_ENTRY(glXQueryExtension),   GLX_ENTRY(glXGetFBConfigs),       GLX_ENTRY(glXGetFBConfigAttrib),
    GLX_ENTRY(glXGetVisualFromFBConfig), GLX_ENTRY(glXCreateNewContext), GLX_ENTRY(glXMakeContextCurrent),
    GLX_ENTRY(glXDestroyContext),   GLX_ENTRY(glXSwapBuffers),
};

#undef GLX_ENTRY

}  // namespace

// The WGL calls are ours, over the GLX functions of the OpenGL library.
void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary) {
  for (const EntryPoint& entry : kGlxEntryPoints) *entry.slot = platformModuleSymbol(glLibrary, entry.name);
  const bool loaded = glLibrary.handle != nullptr;
  gl.wglCreateLayerContext = loaded ? wglCreateLayerContext : nullptr;
  gl.wglMakeCurrent = loaded ? wglMakeCurrent : nullptr;
  gl.wglDeleteContext = loaded ? wglDeleteContext : nullptr;
  gl.wglUseFontBitmapsA = loaded ? wglUseFontBitmapsA : nullptr;
}

namespace {
std::string ContextFailureText(Display* display, const std::string& cause) {
  return std::string("No OpenGL context could be made on the X display ") + DisplayString(display) + ": " + cause +
         ".";
}
}  // namespace

// The stand-ins record why, naming the display, in the program's words. One that failed
// without a record leaves code 0: then the cause is given here.
void platformRaiseContextFailure(const std::string& cause) {
  const X11State& x11 = platformState.x11;
  if (x11.lastErrorCode != 0 || x11.display == nullptr) RaiseLastOSError();
  RaiseOSError(0, ContextFailureText(x11.display, cause));
}

void x11SetContextFailure(uint32_t code, Display* display, const std::string& cause, const std::string& detail) {
  std::string text = ContextFailureText(display, cause);
  if (!detail.empty()) text += "\n" + detail;
  x11SetError(code, text);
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
  // The X error, if any, arrives only now, after the call: it is the detail, not the cause.
  if (!x11EndCheckedRequests(display)) {
    if (context != nullptr) glx.glXDestroyContext(display, context);
    x11SetContextFailure(ENODEV, display, kDriverRefused, x11ErrorText());
    return nullptr;
  }
  if (context == nullptr) {
    x11SetContextFailure(ENODEV, display, kDriverRefused);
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
  x11SetContextFailure(ENODEV, rc->display, "the OpenGL driver refused to make it current on the window",
                    clean ? "" : x11ErrorText());
  return false;
}

BOOL wglDeleteContext(HGLRC rc) {
  if (rc == nullptr) return false;
  glx.glXDestroyContext(rc->display, rc->context);
  delete rc;
  return true;
}
