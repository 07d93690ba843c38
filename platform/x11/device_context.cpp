/*
 * Makes and frees device contexts for X windows, and lists the live ones in x11State so that a
 * handle is looked up there before it is used.
 */
#include "platform/x11/device_context.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/backend.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/glx_api.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_state.h"

namespace {
// Compares addresses without reading through the pointer, so it can be given a handle already
// released.
bool IsLive(const void* object) {
  const std::vector<DeviceContext*>& live = x11State.deviceContexts;
  return object != nullptr && std::find(live.begin(), live.end(), object) != live.end();
}
}  // namespace

HDC GetDC(HWND window) {
  if (window == nullptr) return nullptr;
  // Each call makes a new context, even for the same window, and each needs its own ReleaseDC.
  x11State.deviceContexts.push_back(new DeviceContext{window});
  return x11State.deviceContexts.back();
}

int ReleaseDC(HWND window, HDC dc) {
  if (!IsLive(dc) || dc->window != window) return 0;
  // Must come before the delete, since the font is taken out through dc.
  standInDeselectFont(dc);
  std::vector<DeviceContext*>& live = x11State.deviceContexts;
  live.erase(std::find(live.begin(), live.end(), dc));
  delete dc;
  return 1;
}

DWORD GetObjectType(HGDIOBJ object) {
  if (IsLive(object)) return OBJ_DC;
  standInSetError(EINVAL, kInvalidDeviceContext);
  return 0;
}

// Gives the address of the context's font slot, so a caller can change the selection as well as
// read it.
LogicalFont** platformSelectedFont(HDC dc) { return GetObjectType(dc) == OBJ_DC ? &dc->font : nullptr; }

BOOL SwapBuffers(HDC dc) {
  if (!IsLive(dc) || dc->window->xid == None || glx.glXSwapBuffers == nullptr) return false;
  glx.glXSwapBuffers(dc->window->display, dc->window->xid);
  return true;
}
