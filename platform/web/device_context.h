// Device contexts in the page: a window's canvas as the GL context and font code see it. The
// window framework makes them (GetDC, platform/system_api.h); the WGL calls and SelectObject
// take one once it is not null.
#pragma once

#include <string>

#include "platform/system_api.h"

struct DeviceContext {
  std::string canvas;           // the canvas's CSS selector, e.g. "#quendrel"
  LogicalFont* font = nullptr;  // selected by SelectObject
};
