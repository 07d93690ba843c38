// Device contexts and pixel formats as a page answers for them: a device context is valid when
// it names a canvas, and a canvas has one pixel format, the WebGL context's, which it takes
// at once. The browser shows what was drawn once the animation frame returns, so a swap has
// only to note that a window's picture is complete and what it drew.
#include "platform/web/device_context.h"

#include <algorithm>

#include "platform/platform_state.h"
#include "platform/font_objects.h"
#include "platform/web/gl_state.h"
#include "platform/web/native_window.h"

HDC GetDC(HWND window) {
  if (window == nullptr) return nullptr;
  platformState.web.deviceContexts.push_back(new DeviceContext{window->canvas, nullptr, window});
  return platformState.web.deviceContexts.back();
}

int ReleaseDC(HWND window, HDC dc) {
  std::vector<DeviceContext*>& live = platformState.web.deviceContexts;
  const auto found = std::find(live.begin(), live.end(), dc);
  if (found == live.end() || dc->window != window) return 0;
  platformDeselectFont(dc);
  live.erase(found);
  delete dc;
  return 1;
}

DWORD GetObjectType(HGDIOBJ object) {
  const auto* dc = static_cast<const DeviceContext*>(object);
  return dc != nullptr && !dc->canvas.empty() ? OBJ_DC : 0;
}

LogicalFont** platformSelectedFont(HDC dc) { return GetObjectType(dc) == OBJ_DC ? &dc->font : nullptr; }

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  return dc != nullptr && request != nullptr && request->iPixelType == PFD_TYPE_RGBA ? 1 : 0;
}

int GetPixelFormat(HDC dc) { return dc != nullptr ? 1 : 0; }

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) { return dc != nullptr && format == 1; }

BOOL SwapBuffers(HDC dc) {
  if (GetObjectType(dc) != OBJ_DC) return false;
  WebState& web = platformState.web;
  if (dc->window != nullptr) ++web.presented;
  if (const WebGLState* state = webCurrentGLState()) {
    web.lineVerticesInFrame = state->lineVertices - web.lineVerticesAtSwap;
    web.lineVerticesAtSwap = state->lineVertices;
  }
  return true;
}

// The page never changes the screen's mode.
LONG ChangeDisplaySettingsA(DEVMODEA*, DWORD) { return 0; }
