// What each backend gives the shared GL loader (platform/gl_loader.cpp): loading libraries
// by name, the window system's entry points, and the error of a failed context.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_state.h"

// Loads the library: its handle, or the operating-system error and a message naming it
// (kind says what it is for: "OpenGL", "GLU").
void platformLoadModule(LoadedLibrary& library, const char* name, const char* kind);
// The entry point of that name, or null when it or the library is missing.
void* platformModuleSymbol(const LoadedLibrary& library, const char* name);
// The operating-system error for an entry point a loaded library lacks.
extern const uint32_t platformMissingEntryPointError;

// Fills the WGL entries of `gl` (on X11 also the `glx` table) for the OpenGL library as
// loaded; all null when it is not.
void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary);

// Raises the operating-system error of a failed step of context creation. cause says in the
// program's words why no context could be made, for a system whose own text does not; a step
// that failed without setting the last error gets the code-0 text and the cause.
[[noreturn]] void platformRaiseContextFailure(const std::string& cause);
