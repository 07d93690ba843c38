// What the Win32 backend keeps between calls.
#pragma once

#include "platform/system_api.h"

struct Win32State {
  HINSTANCE instance = nullptr;
  ATOM windowClass = 0;  // the forms' window class, registered at the start
  // GetDpiForWindow, looked up at the start: Windows before 10 (1607) have none, and a
  // program that imported it would not load there.
  UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
  MSG message{};  // the message taken last
};

extern Win32State win32State;
