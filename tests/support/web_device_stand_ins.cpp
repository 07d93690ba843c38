// Until the browser has its window framework, the device-context and pixel-format calls the GL
// loader makes (platform/system_api.h), answered as a page answers them, for the browser's
// tests and test pages: a device context is valid when it names a canvas, and a canvas has one
// pixel format, the WebGL context's, which it takes at once.
#include "platform/system_api.h"
#include "platform/web/device_context.h"

DWORD GetObjectType(HGDIOBJ object) {
  const auto* dc = static_cast<const DeviceContext*>(object);
  return dc != nullptr && !dc->canvas.empty() ? OBJ_DC : 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  return dc != nullptr && request != nullptr && request->iPixelType == PFD_TYPE_RGBA ? 1 : 0;
}

int GetPixelFormat(HDC dc) { return dc != nullptr ? 1 : 0; }

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) { return dc != nullptr && format == 1; }
