// A top-level X window with the stored settings of a form. It is created unmapped; its
// visual may still change until it is first mapped.
#pragma once

#include <X11/Xlib.h>

#include "platform/forms.h"

struct NativeWindow {
  Display* display;
  int screen;
  int screenDepth;
  Window xid;               // None once the window is gone
  Colormap colormap;        // ours when the window has a visual of its own, else None
  int pixelFormat;          // 0 until one is set
  int clientWidth, clientHeight;
  WindowSettings settings;
};

// Takes its atoms from the started platform (platform/platform_state.h).
NativeWindow* x11CreateWindow(Display* display, const WindowSettings& settings);
// Re-creates the still unmapped window on another visual. False, with the operating-system
// error set, when the server refuses.
bool x11AdoptVisual(NativeWindow* window, Visual* visual, int depth);
// Sizes the client so that client plus the window manager's frame matches the stored outer
// size, then maps the window at the stored position.
void x11ShowWindow(NativeWindow* window);
void x11HideWindow(NativeWindow* window);
void x11DestroyWindow(NativeWindow* window);
