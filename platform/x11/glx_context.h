// Rendering contexts on GLX, under the WGL names the program calls them by: the loader puts
// these stand-ins into the `gl` table.
#pragma once

#include "platform/system_api.h"
#include "platform/x11/glx_api.h"

struct RenderingContext {
  Display* display;
  GLXContext context;
};

// A context for the window's pixel format; only the main plane (layer 0) exists. Null, with
// the operating-system error set, on failure.
HGLRC wglCreateLayerContext(HDC dc, int layer);
// Both null: no context is current afterwards. False, with the operating-system error set,
// when rc cannot be made current on dc.
BOOL wglMakeCurrent(HDC dc, HGLRC rc);
BOOL wglDeleteContext(HGLRC rc);
