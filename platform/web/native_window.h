// The page's window: its canvas, with the stored settings of a form, behind the window
// functions of platform/backend.h. The page holds one canvas, so there is one window at a time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms.h"

struct NativeWindow {
  TForm* form;         // whose keys it carries
  std::string canvas;  // the canvas's CSS selector
  // The backing store in device pixels (the client size), the DPI (96 times the device pixel
  // ratio), both as the last animation frame found them, and whether the form showed it.
  int32_t width, height, dpi;
  bool shown;
};

// The canvas the window draws on. The page's style sheet gives its size: 640 by 480 CSS pixels,
// the desktop's client area inside the stored outer size, or less with the same shape where the
// page is narrower. The page shows no frame around it.
inline constexpr const char* kWebCanvas = "#quendrel";

// The page's keys reach the window that is shown and no other; a modal box takes them itself.
// Called from the page's keydown listener with the character a key types.
extern "C" void webPostKey(int character);

// At the start of each animation frame: the backing store takes the size the canvas is now
// shown at, in device pixels, and a changed device pixel ratio queues the form's DPI change.
void webFollowCanvas();

// The window is seen when the form showed it and no error box hides it: the page then says what
// it must of it (no WebGL to draw with). The error box calls this when its last box closes.
void webUpdateWindowShown();
