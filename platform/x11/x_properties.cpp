/*
 * Sets and reads X window properties and looks up colours on the connection the caller passes in,
 * keeping no changing state of its own. x11SetCaption takes its property and type from the struct
 * x11InternAtoms returns, so interning comes first. Property reads copy into a vector, so no Xlib
 * memory reaches the caller.
 */
#include "platform/x11/x_properties.h"

#include <X11/Xatom.h>

XAtoms x11InternAtoms(Display* display) {
  // In the order of XAtoms' fields.
  static const char* const kNames[] = {
      "WM_PROTOCOLS",           "WM_DELETE_WINDOW",
      "UTF8_STRING",            "_NET_WM_NAME",          "_NET_WM_PID",    "_NET_WM_ICON",
      "_NET_WM_WINDOW_TYPE",    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE", "_NET_WM_STATE_MODAL",
      "_NET_SUPPORTED",         "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
  };
  constexpr int kCount = sizeof kNames / sizeof kNames[0];
  // A name without a matching field, or the reverse, stops the build here; a wrong order would
  // not.
  static_assert(sizeof(XAtoms) == kCount * sizeof(Atom));
  Atom atoms[kCount];
  XInternAtoms(display, const_cast<char**>(kNames), kCount, False, atoms);
  return XAtoms{atoms[0], atoms[1], atoms[2],  atoms[3],  atoms[4],  atoms[5], atoms[6],
                atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12]};
}

void x11SetCaption(Display* display, Window window, const std::string& caption, const XAtoms& atoms) {
  XStoreName(display, window, caption.c_str());
  // Format 8 makes the length a byte count, so no terminator is stored.
  XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
}

std::vector<long> x11ReadProperty32(Display* display, Window window, Atom property, Atom type, long maxItems) {
  Atom actualType;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format, &count,
                         &remaining, &data) != Success ||
      data == nullptr)
    return {};
  std::vector<long> items;
  // On a type mismatch count is 0, so the result is empty while the buffer still needs XFree.
  if (format == 32) {
    const long* values = reinterpret_cast<const long*>(data);
    items.assign(values, values + count);
  }
  XFree(data);
  return items;
}

unsigned long x11NamedPixel(Display* display, Colormap colormap, const char* name) {
  XColor exact, screen;
  if (XAllocNamedColor(display, colormap, name, &screen, &exact)) return screen.pixel;
  return 0;
}
