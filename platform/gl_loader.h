// Loads OpenGL and GLU at run time and makes their entry points usable through `gl`; creates,
// activates and deactivates the rendering context.
#pragma once

#include <cstdint>

#include "platform/system_api.h"

// The libraries' names on this system, as start-up passes them to LoadGLLibraries: each
// backend gives its own ("OpenGL32.dll", "libGL.so.1", the page's built-in "webgl").
extern const char* const kOpenGLLibraryName;
extern const char* const kGLULibraryName;

using TRCOptions = uint32_t;
constexpr TRCOptions opDoubleBuffered = 1;

// Loads both libraries and resolves the WGL and GLU entry points. True when the OpenGL
// library was loaded; a library that fails leaves its entry points null.
bool LoadGLLibraries(const char* glLibraryName, const char* gluLibraryName);

// Raises the operating-system error when dc is not a device context, when no pixel format
// fits, when the format cannot be set, or when no context is made; the message says in the
// program's words why no context could be made. When the OpenGL library did not load, the
// error is its load error, naming it. The context is not current.
HGLRC CreateGLContext(HDC dc, TRCOptions options, int32_t colorBits, int32_t depthBits, int32_t stencilBits,
                      int32_t accumBits, int32_t auxBuffers, int32_t layer);
// Asserts "DC must not be 0", then "RC must not be 0"; makes rc current and resolves the
// OpenGL entry points. Raises the operating-system error when rc cannot be made current, and,
// naming what is missing, when an entry point the program draws with did not resolve.
void ActivateGLContext(HDC dc, HGLRC rc);
void DeactivateGLContext();
