// What the Win32 backend's files share among themselves.
#pragma once

#include <string>

#include "platform/system_api.h"

// Registers the window class every form's window is made from; 0 on failure.
ATOM win32RegisterFormClass(HINSTANCE instance);

// The system's own text for an operating-system error code, without its line break; empty
// for a code the system has no text for.
std::string win32ErrorText(DWORD code);
