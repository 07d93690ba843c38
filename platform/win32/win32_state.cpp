// The Win32 backend's start, stop and reset: the forms' window class.
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/win32/win32_platform.h"

bool platformStart() {
  Win32State& win32 = platformState.win32;
  win32.instance = GetModuleHandleA(nullptr);
  win32.dpiForWindow = reinterpret_cast<UINT(WINAPI*)(HWND)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  SetLastError(0);
  win32.windowClass = win32RegisterFormClass(win32.instance);
  if (win32.windowClass != 0) return true;
  // A program started from the desktop has nowhere else to say it.
  const std::string text = "The window class could not be registered.\n" + win32ErrorText(GetLastError());
  MessageBoxA(nullptr, text.c_str(), "Quendrel", MB_OK | MB_ICONERROR);
  return false;
}

void platformStop() {
  Win32State& win32 = platformState.win32;
  if (win32.windowClass != 0) UnregisterClassA(MAKEINTATOM(win32.windowClass), win32.instance);
  win32.windowClass = 0;
}

void platformReset() {
  platformStop();
  platformState = PlatformState{};
}
