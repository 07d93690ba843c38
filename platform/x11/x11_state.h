// The X11 backend's part of the platform state (platform/platform_state.h).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11/x_properties.h"

struct NativeWindow;
struct DeviceContext;

struct X11State {
  Display* display = nullptr;  // the program's connection; the error box opens its own
  XAtoms atoms{};              // interned once, at the start

  std::vector<NativeWindow*> windows;  // the forms' live windows, which events are told to
  XEvent event{};                      // the message taken last
  bool quitPosted = false;             // X has no quit message: it waits here, behind the events

  // GLX needs a display to release the current context: whose context is current.
  Display* currentContextDisplay = nullptr;

  // Live handles, so a stale or foreign one is refused without reading through it.
  std::vector<DeviceContext*> deviceContexts;
  bool builtinFontAnnounced = false;  // standard error says once that the built-in font draws

  // The operating-system error the stand-ins record: the last failure, in their own words.
  uint32_t lastErrorCode = 0;
  std::string lastErrorText;

  // X errors: inside a checked section the first one is kept; outside, each is reported.
  bool checkingXErrors = false;
  bool xErrorSeen = false;
  XErrorEvent xError{};
};
