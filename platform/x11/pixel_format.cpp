#include "platform/x11/pixel_format.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform_state.h"
#include "platform/x11/device_context.h"
#include "platform/x11/last_error.h"
#include "platform/x11/native_window.h"

namespace {

int Distance(int have, int want) { return std::abs(have - want); }

bool Qualifies(const FramebufferTraits& config, const PIXELFORMATDESCRIPTOR& request) {
  const bool wantsWindow = (request.dwFlags & PFD_DRAW_TO_WINDOW) != 0;
  return config.rgba && config.hasVisual && (config.drawsToWindow || !wantsWindow) &&
         config.level == request.iLayerType;
}

// Smaller is closer, compared key by key.
auto Mismatch(const FramebufferTraits& config, const PIXELFORMATDESCRIPTOR& request, int screenDepth) {
  return std::make_tuple(config.doubleBuffered != ((request.dwFlags & PFD_DOUBLEBUFFER) != 0),
                         config.stereo != ((request.dwFlags & PFD_STEREO) != 0),
                         config.visualDepth != screenDepth,
                         Distance(config.bufferBits, request.cColorBits), Distance(config.depthBits, request.cDepthBits),
                         Distance(config.stencilBits, request.cStencilBits),
                         Distance(config.accumBits, request.cAccumBits),
                         Distance(config.auxBuffers, request.cAuxBuffers), config.samples, !config.trueColor);
}

// The server's configurations, or an empty list with the operating-system error set.
struct ConfigList {
  GLXFBConfig* configs = nullptr;
  int count = 0;
  ~ConfigList() {
    if (configs != nullptr) XFree(configs);
  }
};

bool ListConfigs(HDC dc, ConfigList& list) {
  if (GetObjectType(dc) != OBJ_DC) return false;
  Display* display = dc->window->display;
  if (glx.glXQueryExtension == nullptr || glx.glXGetFBConfigs == nullptr || glx.glXGetFBConfigAttrib == nullptr ||
      glx.glXGetVisualFromFBConfig == nullptr) {
    const std::string& loadError = platformState.glLibrary.loadError;
    x11SetError(ELIBACC, loadError.empty() ? "The OpenGL library lacks GLX functions." : loadError);
    return false;
  }
  int errorBase, eventBase;
  if (!glx.glXQueryExtension(display, &errorBase, &eventBase)) {
    x11SetError(ENOSYS, "The display has no GLX extension.");
    return false;
  }
  list.configs = glx.glXGetFBConfigs(display, dc->window->screen, &list.count);
  if (list.configs == nullptr) list.count = 0;
  return true;
}

FramebufferTraits TraitsOf(Display* display, GLXFBConfig config) {
  auto attribute = [&](int name) {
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
  traits.accumBits = attribute(GLX_ACCUM_RED_SIZE) + attribute(GLX_ACCUM_GREEN_SIZE) +
                     attribute(GLX_ACCUM_BLUE_SIZE) + attribute(GLX_ACCUM_ALPHA_SIZE);
  traits.auxBuffers = attribute(GLX_AUX_BUFFERS);
  traits.samples = attribute(GLX_SAMPLES);
  traits.trueColor = attribute(GLX_X_VISUAL_TYPE) == GLX_TRUE_COLOR;
  if (XVisualInfo* visual = glx.glXGetVisualFromFBConfig(display, config)) {
    traits.hasVisual = true;
    traits.visualDepth = visual->depth;
    XFree(visual);
  }
  return traits;
}

}  // namespace

int x11ChooseClosestConfig(const FramebufferTraits* configs, int count, const PIXELFORMATDESCRIPTOR& request,
                        int screenDepth) {
  int best = 0;
  for (int i = 0; i < count; ++i) {
    if (!Qualifies(configs[i], request)) continue;
    if (best == 0 || Mismatch(configs[i], request, screenDepth) < Mismatch(configs[best - 1], request, screenDepth))
      best = i + 1;
  }
  return best;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  ConfigList list;
  if (!ListConfigs(dc, list)) return 0;
  std::vector<FramebufferTraits> traits;
  traits.reserve(list.count);
  for (int i = 0; i < list.count; ++i) traits.push_back(TraitsOf(dc->window->display, list.configs[i]));
  const int format = x11ChooseClosestConfig(traits.data(), list.count, *request, dc->window->screenDepth);
  // What was asked for is the caller's to say; only what the display offers is told here.
  if (format == 0) {
    const bool window = (request->dwFlags & PFD_DRAW_TO_WINDOW) != 0;
    x11SetError(ENOENT, "None of the display's " + std::to_string(list.count) +
                            " framebuffer configurations is RGBA with an X visual" +
                            (window ? ", drawable in a window," : "") + " on layer " +
                            std::to_string(request->iLayerType) + ".");
  }
  return format;
}

int GetPixelFormat(HDC dc) { return GetObjectType(dc) == OBJ_DC ? dc->window->pixelFormat : 0; }

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  if (GetObjectType(dc) != OBJ_DC) return false;
  NativeWindow* window = dc->window;
  if (window->pixelFormat == format) return true;
  if (window->pixelFormat != 0) {
    x11SetError(EEXIST, "The window already has pixel format " + std::to_string(window->pixelFormat) +
                             "; an X window cannot change its visual.");
    return false;
  }
  GLXFBConfig config = x11FramebufferConfig(dc, format);
  if (config == nullptr) return false;
  XVisualInfo* visual = glx.glXGetVisualFromFBConfig(window->display, config);
  if (visual == nullptr) {
    x11SetError(EINVAL, "Pixel format " + std::to_string(format) + " has no X visual.");
    return false;
  }
  const bool adopted = x11AdoptVisual(window, visual->visual, visual->depth);
  XFree(visual);
  if (!adopted) return false;
  window->pixelFormat = format;
  return true;
}

GLXFBConfig x11FramebufferConfig(HDC dc, int format) {
  ConfigList list;
  if (!ListConfigs(dc, list)) return nullptr;
  if (format < 1 || format > list.count) {
    x11SetError(EINVAL, "Pixel format " + std::to_string(format) + " does not exist.");
    return nullptr;
  }
  return list.configs[format - 1];
}
