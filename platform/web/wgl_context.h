// Rendering contexts in the page, behind the WGL entries of `gl` (platformCreateContext and the
// rest in platform/backend.h): a WebGL 1 context on the device context's canvas, carrying the
// GL subset's state.
#pragma once

#include <string>

#include "platform/web/gl_state.h"
#include "platform/web/webgl_device.h"

struct RenderingContext {
  WebGLState gl;  // what the GL calls act on while it is current
  WebGLDevice device;
  std::string canvas;  // the selector of the canvas it draws on
  int handle;          // Emscripten's handle of the WebGL context
};

// platformCreateContext makes a WebGL context on dc's canvas, without antialiasing, with a
// depth buffer and no alpha (the canvas shows the black it is cleared to). Its failures say
// why: no page, no such canvas, or WebGL turned off or refused (the browser's own message,
// when it gives one, on a line of its own). platformMakeContextCurrent fails for a context
// made on another canvas: a context draws on its own canvas only.
