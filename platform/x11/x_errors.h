// X protocol errors never end the process: they are recorded, and a checked section turns
// them into the operating-system error.
#pragma once

#include <X11/Xlib.h>

void x11InstallErrorHandler();

// Starts a section whose requests are checked together.
void x11BeginCheckedRequests();
// Waits for the section's requests to be processed. False when one failed; the X error is
// then the last operating-system error.
bool x11EndCheckedRequests(Display* display);
