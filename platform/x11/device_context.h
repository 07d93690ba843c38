// Device contexts: a window's drawing surface as the GL context and font code see it. GetDC and
// the rest are declared with the other Windows-named calls in platform/system_api.h.
#pragma once

#include "platform/system_api.h"

struct DeviceContext {
  NativeWindow* window;
  LogicalFont* font = nullptr;  // selected by SelectObject
};

// The operating-system error's text for a handle that is not a live device context.
constexpr const char* kInvalidDeviceContext = "The device context is not valid.";
