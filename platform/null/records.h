// What the null backend's files share: the records behind its handles, their names in the
// call log, and the failures a test scripts.
#pragma once

#include <string>

#include "platform/platform_state.h"

struct NativeWindow {
  int number;
  TForm* form;
  std::string caption;
  ClientSize clientSize;
  int32_t dpi;
  int pixelFormat;  // 0 until one is set
  bool gone;        // destroyed from outside
};

struct DeviceContext {
  int number;
  NativeWindow* window;
  LogicalFont* font;  // selected by SelectObject
};

struct RenderingContext {
  int number;
};

struct LogicalFont {
  int number;
  int selections;  // device contexts it is selected into
  bool deleted;    // DeleteObject came while it was selected: freed once deselected
};

// The handle's name in the call log: "window1", ..., "null", or "other" for a handle that
// names nothing live.
std::string nullName(const NativeWindow* window);
std::string nullName(const DeviceContext* dc);
std::string nullName(const RenderingContext* rc);
std::string nullName(const LogicalFont* font);

bool nullIsLive(const DeviceContext* dc);
// Takes dc's font out of it, freeing the font when it was deleted while selected.
void nullDeselectFont(DeviceContext* dc);

// The WGL functions, which the loader puts into the `gl` table (platform/null/device_context.cpp).
HGLRC wglCreateLayerContext(HDC dc, int layer);
BOOL wglMakeCurrent(HDC dc, HGLRC rc);
BOOL wglDeleteContext(HGLRC rc);
BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase);

// Whether a test made the call of that name fail; if so, its failure is recorded as it asked.
bool nullFails(const std::string& call);
void nullSetError(uint32_t code, std::string text);

// The clocks back to their first readings, with no script.
void nullResetClocks();
