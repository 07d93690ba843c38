/*
 * Makes, selects and deletes OpenGL rendering contexts over GLX. A device context supplies the
 * window, the display and, through its pixel format, the framebuffer configuration; without a
 * configuration no context is made. The RenderingContext handed out keeps the display beside the
 * GLX context, for the later calls that need both. Creating a context and making it current run
 * between x11BeginCheckedRequests and x11EndCheckedRequests, so that an X error becomes a null or
 * false result with an error text.
 */
#include "platform/x11/glx_context.h"

#include <cerrno>
#include <string>

#include "platform/backend.h"
#include "platform/entry_points.h"
#include "platform/gl_loader.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/device_context.h"
#include "platform/x11/native_window.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/x11_state.h"
#include "platform/x11/x_errors.h"

const char* const kOpenGLLibraryName = "libGL.so.1";
const char* const kGLULibraryName = "libGLU.so.1";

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
  // This call learns only whether the library was loaded, not whether each GLX entry resolved, so
  // the functions below test the creating and selecting entries for null themselves.
  standInPutContextEntryPoints(glLibrary.handle != nullptr);
}

// The program's sentence names the display.
void platformRaiseContextFailure(const std::string& cause) {
  Display* display = x11State.display;
  standInRaiseContextFailure(display != nullptr ? std::string(" on the X display ") + DisplayString(display) : "",
                             cause);
}

HGLRC platformCreateContext(HDC dc, int layer) {
  if (layer != 0) {
    standInSetError(EINVAL, "Only the main plane (layer 0) has rendering contexts.");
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
    // GLX may return a context even though the server reported an error, so it is destroyed here
    // and not leaked.
    if (context != nullptr) glx.glXDestroyContext(display, context);
    standInSetError(ENODEV, standInErrorText());
    return nullptr;
  }
  // GLX refused without an X error, so there is no text to pass on.
  if (context == nullptr) {
    standInSetError(ENODEV, "");
    return nullptr;
  }
  return new RenderingContext{display, context};
}

BOOL platformMakeContextCurrent(HDC dc, HGLRC rc) {
  if (glx.glXMakeContextCurrent == nullptr) return false;
  if (dc == nullptr && rc == nullptr) {
    // A release comes without a context to name the display, so the one remembered from the last
    // selection is used. If none is remembered, nothing is current and the release succeeds at
    // once.
    Display*& currentDisplay = x11State.currentContextDisplay;
    if (currentDisplay == nullptr) return true;
    const bool released = glx.glXMakeContextCurrent(currentDisplay, None, None, nullptr);
    // Cleared through the reference even when the release failed, so a second release does nothing
    // and returns true.
    currentDisplay = nullptr;
    return released;
  }
  // Only both null means release; one null without the other is an error and ends here.
  if (GetObjectType(dc) != OBJ_DC || rc == nullptr) {
    standInSetError(EINVAL, "The device context or the rendering context is not valid.");
    return false;
  }
  const Window window = dc->window->xid;
  x11BeginCheckedRequests();
  const bool current = glx.glXMakeContextCurrent(rc->display, window, window, rc->context);
  // Collected whatever the call returned, so that the checked section is closed on success and
  // failure alike.
  const bool clean = x11EndCheckedRequests(rc->display);
  // Recorded even when an X error was reported, since GLX took the context as current and a later
  // release must reach the same display.
  if (current) x11State.currentContextDisplay = rc->display;
  if (current && clean) return true;
  standInSetError(ENODEV, clean ? "" : standInErrorText());
  return false;
}

BOOL platformDeleteContext(HGLRC rc) {
  if (rc == nullptr) return false;
  glx.glXDestroyContext(rc->display, rc->context);
  delete rc;
  return true;
}
