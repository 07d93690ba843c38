// Device contexts and pixel formats as a page answers for them: a device context is valid when
// it names a canvas, and a canvas has one pixel format, the WebGL context's, which it takes
// at once. The browser shows what was drawn once the animation frame returns, so a swap has
// only to note that a window's picture is complete and what it drew.
#include "platform/web/device_context.h"

#include <algorithm>

#include <cerrno>
#include <vector>

#include "platform/backend.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/gl_state.h"
#include "platform/web/native_window.h"
#include "platform/web/web_state.h"

HDC GetDC(HWND window) {
  if (window == nullptr) return nullptr;
  webState.deviceContexts.push_back(new DeviceContext{window->canvas, nullptr, window});
  return webState.deviceContexts.back();
}

int ReleaseDC(HWND window, HDC dc) {
  std::vector<DeviceContext*>& live = webState.deviceContexts;
  const auto found = std::find(live.begin(), live.end(), dc);
  if (found == live.end() || dc->window != window) return 0;
  standInDeselectFont(dc);
  live.erase(found);
  delete dc;
  return 1;
}

DWORD GetObjectType(HGDIOBJ object) {
  const auto* dc = static_cast<const DeviceContext*>(object);
  return dc != nullptr && !dc->canvas.empty() ? OBJ_DC : 0;
}

LogicalFont** platformSelectedFont(HDC dc) { return GetObjectType(dc) == OBJ_DC ? &dc->font : nullptr; }

// A canvas's one format, the WebGL context's: RGBA with a depth buffer, drawn in a window.
bool platformListPixelFormats(HDC dc, std::vector<FramebufferTraits>& formats, int32_t& screenDepth) {
  if (GetObjectType(dc) != OBJ_DC) {
    standInSetError(EINVAL, "The device context is not valid.");
    return false;
  }
  formats.push_back(FramebufferTraits{true, true, true, true, false, 0, 32, 24, 0, 0, 0, 0, 32, true});
  screenDepth = 32;
  return true;
}

// It takes that format at once.
int platformSurfacePixelFormat(HDC dc) { return GetObjectType(dc) == OBJ_DC ? 1 : 0; }

bool platformAdoptPixelFormat(HDC dc, int format) {
  if (GetObjectType(dc) == OBJ_DC && format == 1) return true;
  standInSetError(EINVAL, "Pixel format " + std::to_string(format) + " cannot be set on the canvas.");
  return false;
}

BOOL SwapBuffers(HDC dc) {
  if (GetObjectType(dc) != OBJ_DC) return false;
  WebState& web = webState;
  if (dc->window != nullptr) ++web.presented;
  if (const WebGLState* state = webCurrentGLState()) {
    web.lineVerticesInFrame = state->lineVertices - web.lineVerticesAtSwap;
    web.lineVerticesAtSwap = state->lineVertices;
  }
  return true;
}
