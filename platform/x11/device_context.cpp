#include "platform/x11/device_context.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/platform_state.h"
#include "platform/font_objects.h"
#include "platform/x11/glx_api.h"
#include "platform/x11/last_error.h"
#include "platform/x11/native_window.h"

namespace {
bool IsLive(const void* object) {
  const std::vector<DeviceContext*>& live = platformState.x11.deviceContexts;
  return object != nullptr && std::find(live.begin(), live.end(), object) != live.end();
}
}  // namespace

HDC GetDC(HWND window) {
  if (window == nullptr) return nullptr;
  platformState.x11.deviceContexts.push_back(new DeviceContext{window});
  return platformState.x11.deviceContexts.back();
}

int ReleaseDC(HWND window, HDC dc) {
  if (!IsLive(dc) || dc->window != window) return 0;
  platformDeselectFont(dc);
  std::vector<DeviceContext*>& live = platformState.x11.deviceContexts;
  live.erase(std::find(live.begin(), live.end(), dc));
  delete dc;
  return 1;
}

DWORD GetObjectType(HGDIOBJ object) {
  if (IsLive(object)) return OBJ_DC;
  x11SetError(EINVAL, kInvalidDeviceContext);
  return 0;
}

LogicalFont** platformSelectedFont(HDC dc) { return GetObjectType(dc) == OBJ_DC ? &dc->font : nullptr; }

BOOL SwapBuffers(HDC dc) {
  if (!IsLive(dc) || dc->window->xid == None || glx.glXSwapBuffers == nullptr) return false;
  glx.glXSwapBuffers(dc->window->display, dc->window->xid);
  return true;
}

LONG ChangeDisplaySettingsA(DEVMODEA*, DWORD) { return 0; }
