/*
 * Presents the GLX server's framebuffer configurations as numbered pixel formats and moves a
 * window onto the visual of a chosen one. Listing and lookup both go through ListConfigs, which
 * asks the server each time, so a number keeps its meaning only while the list keeps its order.
 * Adopting a format looks up its configuration, has x11AdoptVisual make the window again and
 * records the number last.
 */
#include "platform/x11/pixel_format.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/device_context.h"
#include "platform/x11/native_window.h"

namespace {

// The server's configurations, or an empty list with the operating-system error set.
struct ConfigList {
  // Allocated by Xlib and owned by this struct, whose destructor frees it on every return path.
  GLXFBConfig* configs = nullptr;
  int count = 0;
  ~ConfigList() {
    if (configs != nullptr) XFree(configs);
  }
};

bool ListConfigs(HDC dc, ConfigList& list) {
  if (GetObjectType(dc) != OBJ_DC) return false;
  Display* display = dc->window->display;
  // These pointers are tested before use; if loading the library left an error text, that text is
  // reported in preference to the general one.
  if (glx.glXQueryExtension == nullptr || glx.glXGetFBConfigs == nullptr || glx.glXGetFBConfigAttrib == nullptr ||
      glx.glXGetVisualFromFBConfig == nullptr) {
    const std::string& loadError = platformState.glLibrary.loadError;
    standInSetError(ELIBACC, loadError.empty() ? "The OpenGL library lacks GLX functions." : loadError);
    return false;
  }
  int errorBase, eventBase;
  if (!glx.glXQueryExtension(display, &errorBase, &eventBase)) {
    standInSetError(ENOSYS, "The display has no GLX extension.");
    return false;
  }
  list.configs = glx.glXGetFBConfigs(display, dc->window->screen, &list.count);
  // No configurations still counts as success: the caller gets an empty list.
  if (list.configs == nullptr) list.count = 0;
  return true;
}

FramebufferTraits TraitsOf(Display* display, GLXFBConfig config) {
  auto attribute = [&](int name) {
    // Stays 0 when the query fails, so an attribute the server does not know reads as absent.
    int value = 0;
    glx.glXGetFBConfigAttrib(display, config, name, &value);
    return value;
  };
  FramebufferTraits traits{};
  traits.rgba = (attribute(GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
  traits.drawsToWindow = (attribute(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0;
  traits.doubleBuffered = attribute(GLX_DOUBLEBUFFER) != 0;
  traits.stereo = attribute(GLX_STEREO) != 0;
  traits.level = attribute(GLX_LEVEL);
  traits.bufferBits = attribute(GLX_BUFFER_SIZE);
  traits.depthBits = attribute(GLX_DEPTH_SIZE);
  traits.stencilBits = attribute(GLX_STENCIL_SIZE);
  // The sum of the four channels: 16 bits each give 64.
  traits.accumBits = attribute(GLX_ACCUM_RED_SIZE) + attribute(GLX_ACCUM_GREEN_SIZE) +
                     attribute(GLX_ACCUM_BLUE_SIZE) + attribute(GLX_ACCUM_ALPHA_SIZE);
  traits.auxBuffers = attribute(GLX_AUX_BUFFERS);
  traits.samples = attribute(GLX_SAMPLES);
  traits.trueColor = attribute(GLX_X_VISUAL_TYPE) == GLX_TRUE_COLOR;
  // A configuration without an X visual, such as one for off-screen use only, keeps hasVisual
  // false and visualDepth 0.
  if (XVisualInfo* visual = glx.glXGetVisualFromFBConfig(display, config)) {
    traits.hasVisual = true;
    traits.visualDepth = visual->depth;
    XFree(visual);
  }
  return traits;
}

}  // namespace

bool platformListPixelFormats(HDC dc, std::vector<FramebufferTraits>& formats, int32_t& screenDepth) {
  ConfigList list;
  if (!ListConfigs(dc, list)) return false;
  // Appended in the server's order: in a vector that came in empty, element 0 is format 1.
  for (int i = 0; i < list.count; ++i) formats.push_back(TraitsOf(dc->window->display, list.configs[i]));
  screenDepth = dc->window->screenDepth;
  return true;
}

int platformSurfacePixelFormat(HDC dc) { return GetObjectType(dc) == OBJ_DC ? dc->window->pixelFormat : 0; }

// An X window's visual cannot change once it is mapped: the still unmapped window is made again
// on the configuration's visual.
bool platformAdoptPixelFormat(HDC dc, int format) {
  GLXFBConfig config = x11FramebufferConfig(dc, format);
  if (config == nullptr) return false;
  NativeWindow* window = dc->window;
  XVisualInfo* visual = glx.glXGetVisualFromFBConfig(window->display, config);
  if (visual == nullptr) {
    standInSetError(EINVAL, "Pixel format " + std::to_string(format) + " has no X visual.");
    return false;
  }
  const bool adopted = x11AdoptVisual(window, visual->visual, visual->depth);
  XFree(visual);
  if (!adopted) return false;
  // Set only after the window has moved, so a failed attempt leaves the earlier format in place.
  window->pixelFormat = format;
  return true;
}

GLXFBConfig x11FramebufferConfig(HDC dc, int format) {
  ConfigList list;
  if (!ListConfigs(dc, list)) return nullptr;
  // Formats count from 1: with 40 configurations, 1 to 40 are valid and format 40 is element 39.
  if (format < 1 || format > list.count) {
    standInSetError(EINVAL, "Pixel format " + std::to_string(format) + " does not exist.");
    return nullptr;
  }
  // The handle is copied out before the destructor frees the array that held it; the configuration
  // itself stays usable.
  return list.configs[format - 1];
}
