/*
 * Keeps the list of live device contexts in platformState and judges handles by it. GetDC
 * allocates a context and lists it, and ReleaseDC unlists and frees it. The calls in between test
 * membership before they touch the pointer.
 */
#include "platform/device_context.h"

#include <algorithm>
#include <vector>

#include "platform/font_bitmaps.h"
#include "platform/glx_api.h"
#include "platform/native_window.h"
#include "platform/platform_state.h"

namespace {
bool IsLive(HDC dc) {
  const std::vector<DeviceContext*>& live = platformState.deviceContexts;
  return dc != nullptr && std::find(live.begin(), live.end(), dc) != live.end();
}
}  // namespace

HDC GetDC(HWND window) {
  if (window == nullptr) return nullptr;
  platformState.deviceContexts.push_back(new DeviceContext{window});
  return platformState.deviceContexts.back();
}

int ReleaseDC(HWND window, HDC dc) {
  // IsLive must come first: dc->window may be read only once dc is known to be listed.
  if (!IsLive(dc) || dc->window != window) return 0;
  std::vector<DeviceContext*>& live = platformState.deviceContexts;
  live.erase(std::find(live.begin(), live.end(), dc));
  DeselectFont(dc);
  delete dc;
  return 1;
}

uint32_t GetObjectType(HDC dc) { return IsLive(dc) ? OBJ_DC : 0; }

bool SwapBuffers(HDC dc) {
  if (!IsLive(dc) || dc->window->xid == None || glx.glXSwapBuffers == nullptr) return false;
  glx.glXSwapBuffers(dc->window->display, dc->window->xid);
  return true;
}

int32_t ChangeDisplaySettingsA(const void*, uint32_t) { return 0; }
