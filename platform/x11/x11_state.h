// What the X11 backend keeps between calls.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/x11/x_properties.h"

struct NativeWindow;
struct DeviceContext;

struct X11State {
  Display* display = nullptr;  // the program's connection; the error box opens its own
  XAtoms atoms{};              // interned once, at the start

  std::vector<NativeWindow*> windows;  // the forms' live windows, which events are told to
  XEvent event{};                      // the message taken last

  // GLX needs a display to release the current context: whose context is current.
  Display* currentContextDisplay = nullptr;

  // Live handles, so a stale or foreign one is refused without reading through it.
  std::vector<DeviceContext*> deviceContexts;

  // X errors: inside a checked section the first one is kept; outside, each is reported.
  bool checkingXErrors = false;
  bool xErrorSeen = false;
  XErrorEvent xError{};
};

extern X11State x11State;
