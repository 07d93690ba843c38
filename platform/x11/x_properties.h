// What the main window and the error box both set and read on their X windows: atoms,
// captions, 32-bit properties and named colours. Each takes the connection it works on.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

// Every atom the platform layer names, interned together in one round trip.
struct XAtoms {
  Atom wmProtocols, wmDeleteWindow;
  Atom utf8String, netWmName, netWmPid, netWmIcon;
  Atom netWmWindowType, netWmWindowTypeDialog, netWmState, netWmStateModal;
  Atom netSupported, netRequestFrameExtents, netFrameExtents;
};

XAtoms x11InternAtoms(Display* display);

// The caption in WM_NAME and, as UTF-8, in _NET_WM_NAME.
void x11SetCaption(Display* display, Window window, const std::string& caption, const XAtoms& atoms);

// The items of a 32-bit property of the given type, at most maxItems of them; empty when the
// property is missing, of another type or not 32-bit. Xlib hands 32-bit items over as longs.
std::vector<long> x11ReadProperty32(Display* display, Window window, Atom property, Atom type, long maxItems);

// The face colour of the main window's background and of the error box.
constexpr const char* kButtonFaceColour = "#F0F0F0";

// The pixel of a colour by name in colormap; 0 when it cannot be allocated.
unsigned long x11NamedPixel(Display* display, Colormap colormap, const char* name);
