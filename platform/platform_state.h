// Everything the platform layer keeps between calls, in one place: the shared members, and
// one member for the backend this build runs on (x11, win32, web, or null for the tests), as
// each backend's own state.
// It has one start, one teardown and a reset for tests. Beside it, only the program-wide
// objects the program itself names live elsewhere: Application, the `gl` table (and on X11
// the `glx` table), the generator and DecimalSeparator; and in the browser, where the GL
// library is ours, the state of its current context, which it keeps as a GL library does
// (platform/web/gl_state.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "platform/win32/win32_state.h"
#elif defined(QUENDREL_PLATFORM_NULL)
#include "platform/null/null_state.h"
#elif defined(__EMSCRIPTEN__)
#include "platform/web/web_state.h"
#else
#include "platform/x11/x11_state.h"
#endif

// A library loaded at run time by name.
struct LoadedLibrary {
  std::string name;
  void* handle = nullptr;
  uint32_t errorCode = 0;  // the operating-system error of a failed load
  std::string loadError;   // why it is not loaded, naming it; empty once loaded
};

struct LogicalFont;

struct PlatformState {
  LoadedLibrary glLibrary, gluLibrary;
#if !defined(_WIN32) && !defined(QUENDREL_PLATFORM_NULL)
  // The live font objects of a backend that stands in for GDI's (platform/font_objects.h),
  // so a stale or foreign handle is refused without reading through it.
  std::vector<LogicalFont*> fonts;
#endif
#if defined(_WIN32)
  Win32State win32;
#elif defined(QUENDREL_PLATFORM_NULL)
  NullState null;
#elif defined(__EMSCRIPTEN__)
  WebState web;
#else
  X11State x11;
#endif
};

extern PlatformState platformState;

// Connects to the window system. False, with nothing changed, when it cannot; the backend
// has then said why on standard error.
bool platformStart();
// Lets go of the window system and forgets what belonged to the connection. The GL
// libraries stay loaded: their entry points may still be in the tables.
void platformStop();
// For tests: the teardown, then every live handle freed and every record back to how a new
// process finds it.
void platformReset();
