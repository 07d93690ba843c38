// The page's window: its canvas, with the stored settings of a form, behind the window
// functions of platform/backend.h. The page holds one canvas, so there is one window at a time.
#pragma once

#include <string>

#include "platform/forms.h"

struct NativeWindow {
  TForm* form;         // whose keys it carries
  std::string canvas;  // the canvas's CSS selector
};

// The canvas the window draws on, and its client size in CSS pixels: the desktop's client area
// inside the stored outer size. The page shows no frame around it.
inline constexpr const char* kWebCanvas = "#quendrel";
inline constexpr int32_t kWebClientWidth = 640, kWebClientHeight = 480;

// The page's keys reach the window that is shown and no other; a modal box takes them itself.
// Called from the page's keydown listener with the character a key types.
extern "C" void webPostKey(int character);
