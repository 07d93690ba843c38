// The Win32 backend's start, stop and reset: the forms' window class.
#include "platform/backend.h"
#include "platform/platform_state.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_state.h"

// Registers the forms' window class and removes it again, keeping the class atom and the module
// handle in win32State; a nonzero atom marks the class as registered.
bool platformStart(std::string& why) {
  Win32State& win32 = win32State;
  win32.instance = GetModuleHandleA(nullptr);
  win32.dpiForWindow = reinterpret_cast<UINT(WINAPI*)(HWND)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  // The lookup above may have left an error code, which must not pass for the registration's.
  SetLastError(0);
  win32.windowClass = win32RegisterFormClass(win32.instance);
  if (win32.windowClass != 0) return true;
  why = "The window class could not be registered.\n" + win32ErrorText(GetLastError());
  return false;
}

void platformStop() {
  Win32State& win32 = win32State;
  if (win32.windowClass != 0) UnregisterClassA(MAKEINTATOM(win32.windowClass), win32.instance);
  win32.windowClass = 0;
}

void platformReset() {
  // Stopping comes first, because clearing the state would lose the atom needed to unregister the
  // class.
  platformStop();
  win32State = Win32State{};
  platformState = PlatformState{};
}
