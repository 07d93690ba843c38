// The X11 backend's start, stop and reset: the X connection and what hangs on it.
#include <cstdio>

#include "platform/platform_state.h"
#include "platform/posix/standard_streams.h"
#include "platform/x11/device_context.h"
#include "platform/font_objects.h"
#include "platform/x11/x_errors.h"

bool platformStart() {
  // Before anything opens a descriptor: the X connection must not become standard error.
  posixOpenStandardStreams();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    // Xlib does not say which of the two it was.
    std::fprintf(stderr,
                 "quendrel: cannot open the X display \"%s\": no X server is running there, or it refused the "
                 "connection (check XAUTHORITY). Set DISPLAY to a running X server that lets you in.\n",
                 XDisplayName(nullptr));
    return false;
  }
  platformState.x11.display = display;
  x11InstallErrorHandler();
  platformState.x11.atoms = x11InternAtoms(display);
  return true;
}

void platformStop() {
  X11State& x11 = platformState.x11;
  if (x11.display != nullptr) XCloseDisplay(x11.display);
  x11.display = nullptr;
  x11.atoms = {};
  x11.quitPosted = false;
  x11.currentContextDisplay = nullptr;
}

void platformReset() {
  platformStop();
  for (DeviceContext* dc : platformState.x11.deviceContexts) delete dc;
  platformFreeFonts();
  platformState = PlatformState{};
}
