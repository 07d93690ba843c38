// Rendering contexts on GLX.
#pragma once

#include "platform/device_context.h"
#include "platform/gl_api.h"

struct RenderingContext {
  Display* display;
  GLXContext context;
};

using HGLRC = RenderingContext*;

// A context for the window's pixel format; only the main plane (layer 0) exists. Null, with
// the operating-system error set, on failure.
HGLRC wglCreateLayerContext(HDC dc, int layer);
// Both null: no context is current afterwards.
bool wglMakeCurrent(HDC dc, HGLRC rc);
bool wglDeleteContext(HGLRC rc);
