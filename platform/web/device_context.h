// Device contexts in the page: a window's canvas as the GL context and font code see it. GetDC
// (platform/system_api.h) makes them for a window; the WGL calls and SelectObject take one
// once it names a canvas.
#pragma once

#include <string>

#include "platform/system_api.h"

struct DeviceContext {
  std::string canvas;            // the canvas's CSS selector, e.g. "#quendrel"
  LogicalFont* font = nullptr;   // selected by SelectObject
  NativeWindow* window = nullptr;  // whose GetDC made it; null for one made by hand (tests)
};
