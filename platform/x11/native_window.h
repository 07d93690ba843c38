// A top-level X window with the stored settings of a form, behind the window functions of
// platform/backend.h. It is created unmapped; its visual may still change until it is first
// mapped.
#pragma once

#include <X11/Xlib.h>

#include "platform/forms.h"

struct NativeWindow {
  TForm* form;  // whose events it carries
  Display* display;
  int screen;
  int screenDepth;
  Window xid;               // None once the window is gone
  Colormap colormap;        // ours when the window has a visual of its own, else None
  int pixelFormat;          // 0 until one is set
  int clientWidth, clientHeight;
  WindowSettings settings;
};

// Re-creates the still unmapped window on another visual. False, with the operating-system
// error set, when the server refuses.
bool x11AdoptVisual(NativeWindow* window, Visual* visual, int depth);
// The live window an X window id belongs to; null for any other.
NativeWindow* x11WindowOf(Window xid);
