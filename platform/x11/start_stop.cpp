// The X11 backend's start, stop and reset: the X connection and what hangs on it.
#include <cstdio>

#include "platform/backend.h"
#include "platform/platform_state.h"
#include "platform/posix/standard_streams.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/device_context.h"
#include "platform/x11/x11_state.h"
#include "platform/x11/x_errors.h"

bool platformStart(std::string& why) {
  // Before anything opens a descriptor: the X connection must not become standard error.
  posixOpenStandardStreams();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    // Xlib does not say which of the two it was.
    why = std::string("cannot open the X display \"") + XDisplayName(nullptr) +
          "\": no X server is running there, or it refused the connection (check XAUTHORITY). Set DISPLAY to a "
          "running X server that lets you in.";
    return false;
  }
  x11State.display = display;
  x11InstallErrorHandler();
  x11State.atoms = x11InternAtoms(display);
  return true;
}

void platformStop() {
  if (x11State.display != nullptr) XCloseDisplay(x11State.display);
  x11State.display = nullptr;
  x11State.atoms = {};
  x11State.currentContextDisplay = nullptr;
}

void platformReset() {
  platformStop();
  for (DeviceContext* dc : x11State.deviceContexts) {
    standInDeselectFont(dc);
    delete dc;
  }
  x11State = X11State{};
  standInReset();
  platformState = PlatformState{};
}
