// Rendering contexts on GLX, behind the WGL entries of `gl` (platformCreateContext and the rest
// in platform/backend.h).
#pragma once

#include "platform/x11/glx_api.h"

struct RenderingContext {
  Display* display;
  GLXContext context;
};
