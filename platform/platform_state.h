// Everything the platform layer keeps between calls, in one place: the X connection, the
// atoms, the loaded libraries, the registries of live handles and the error records. It has
// one start, one teardown and a reset for tests. Beside it, only the program-wide objects the
// program itself names live elsewhere: Application, the `gl` and `glx` tables, the generator
// and DecimalSeparator.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/x_properties.h"

struct LogicalFont;

struct LoadedLibrary {
  std::string name;
  void* handle = nullptr;
  std::string loadError;  // empty once loaded
};

struct PlatformState {
  Display* display = nullptr;  // the program's connection; the error box opens its own
  XAtoms atoms{};              // interned once, at the start

  LoadedLibrary glLibrary, gluLibrary;
  // GLX needs a display to release the current context: whose context is current.
  Display* currentContextDisplay = nullptr;

  // Live handles, so a stale or foreign one is refused without reading through it.
  std::vector<DeviceContext*> deviceContexts;
  std::vector<LogicalFont*> fonts;
  bool builtinFontAnnounced = false;  // standard error says once that the built-in font draws

  // The last failure a platform call recorded: the operating-system error.
  uint32_t lastErrorCode = 0;
  std::string lastErrorText;

  // X errors: inside a checked section the first one is kept; outside, each is reported.
  bool checkingXErrors = false;
  bool xErrorSeen = false;
  unsigned char xErrorCode = 0;
  std::string xErrorText;
};

extern PlatformState platformState;

// Connects to the X display named by DISPLAY, installs the X error handler and interns the
// atoms. False, with nothing changed, when there is no display or it refuses the connection.
bool StartPlatform();
// Closes the connection and forgets what belonged to it. The GL libraries stay loaded: their
// entry points may still be in the tables.
void StopPlatform();
// For tests: the teardown, then every live handle freed and every record back to how a new
// process finds it.
void ResetPlatform();
