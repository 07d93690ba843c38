/*
 * Creates, binds and destroys GLX rendering contexts. Each context keeps the display it was made
 * on, because binding and destroying go through it, and currentDisplay follows every successful
 * bind so that a later release knows which display to use.
 */
#include "platform/wgl_context.h"

#include <cerrno>
#include <string>

#include "platform/os_error.h"
#include "platform/pixel_format.h"
#include "platform/x_errors.h"

namespace {
// GLX needs a display to release the current context; remember whose context is current.
Display* currentDisplay = nullptr;
}  // namespace

HGLRC wglCreateLayerContext(HDC dc, int layer) {
  if (layer != 0) {
    SetLastError(EINVAL, "Only the main plane (layer 0) has rendering contexts.");
    return nullptr;
  }
  GLXFBConfig config = FramebufferConfigOf(dc, GetPixelFormat(dc));
  if (config == nullptr || gl.glXCreateNewContext == nullptr) return nullptr;
  Display* display = dc->window->display;
  BeginCheckedXRequests();
  GLXContext context = gl.glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  if (!EndCheckedXRequests(display)) {
    // GLX can hand out a context before the server's error arrives, so a failed check may still
    // leave one to destroy.
    if (context != nullptr) gl.glXDestroyContext(display, context);
    return nullptr;
  }
  if (context == nullptr) {
    SetLastError(ENODEV, std::string("No OpenGL rendering context could be created on the X display ") +
                             DisplayString(display) + ": the OpenGL driver is missing or refused.");
    return nullptr;
  }
  return new RenderingContext{display, context};
}

bool wglMakeCurrent(HDC dc, HGLRC rc) {
  if (gl.glXMakeContextCurrent == nullptr) return false;
  if (dc == nullptr && rc == nullptr) {
    if (currentDisplay == nullptr) return true;
    const bool released = gl.glXMakeContextCurrent(currentDisplay, None, None, nullptr);
    currentDisplay = nullptr;
    return released;
  }
  if (GetObjectType(dc) != OBJ_DC || rc == nullptr) return false;
  const Window window = dc->window->xid;
  // A refused bind returns before currentDisplay changes, so it still names the display of the
  // last successful one.
  if (!gl.glXMakeContextCurrent(rc->display, window, window, rc->context)) return false;
  currentDisplay = rc->display;
  return true;
}

bool wglDeleteContext(HGLRC rc) {
  if (rc == nullptr) return false;
  // GLX puts off destroying a context that is still current; currentDisplay stays set, so a
  // release with both arguments null still reaches GLX.
  gl.glXDestroyContext(rc->display, rc->context);
  delete rc;
  return true;
}
