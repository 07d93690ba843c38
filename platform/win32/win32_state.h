// The Win32 backend's part of the platform state (platform/platform_state.h).
#pragma once

#include "platform/system_api.h"

struct Win32State {
  HINSTANCE instance = nullptr;
  ATOM windowClass = 0;  // the forms' window class, registered at the start
};
