// Rendering contexts in the page, under the WGL names the program calls them by: a WebGL 1
// context on the device context's canvas, carrying the GL subset's state. The loader puts
// these into the `gl` table (platform/web/gl_library.cpp).
#pragma once

#include <string>

#include "platform/system_api.h"
#include "platform/web/gl_state.h"
#include "platform/web/webgl_device.h"

struct RenderingContext {
  WebGLState gl;  // what the GL calls act on while it is current
  WebGLDevice device;
  std::string canvas;  // the selector of the canvas it draws on
  int handle;          // Emscripten's handle of the WebGL context
};

// A WebGL context on dc's canvas, without antialiasing, with a depth buffer and no alpha (the
// canvas shows the black it is cleared to); only the main plane (layer 0) exists. Null, with
// the operating-system error set to say why, on failure: no page, no such canvas, or WebGL
// turned off or refused (the browser's own message, when it gives one, on a line of its own).
HGLRC wglCreateLayerContext(HDC dc, int layer);
// Both null: no context is current afterwards. False, with the operating-system error set,
// when rc cannot be made current on dc: a context draws on its own canvas only.
BOOL wglMakeCurrent(HDC dc, HGLRC rc);
BOOL wglDeleteContext(HGLRC rc);
