// What each backend gives the shared GL loader (platform/gl_loader.cpp): loading libraries
// by name, the window system's entry points, and the error of a failed context.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_state.h"

// Loads the library by name: its handle, or null with the operating-system error's code and
// the system's own words for why.
void* platformLoadModule(const char* name, uint32_t& errorCode, std::string& reason);
// The entry point of that name, or null when it or the library is missing.
void* platformModuleSymbol(const LoadedLibrary& library, const char* name);
// The operating-system error for an entry point a loaded library lacks.
extern const uint32_t platformMissingEntryPointError;

// Fills the WGL entries of `gl` (on X11 also the `glx` table) for the OpenGL library as
// loaded; all null when it is not.
void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary);

// Raises the operating-system error of a failed step of context creation: the last error's
// code, and cause, which says in the program's words why no context could be made, beside
// the system's own text for the last error. A step that failed without setting the last
// error raises code 0 with the cause.
[[noreturn]] void platformRaiseContextFailure(const std::string& cause);
