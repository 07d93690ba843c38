// The main window's rendering context: what it asks for, and the render state set once.
#pragma once

#include "platform/gl_loader.h"

// Double-buffered RGBA with 32 colour and 24 depth bits, nothing else, on the main plane.
HGLRC CreateMainWindowContext(HDC dc);

// Depth test on with GL_LESS, black clear colour with alpha 0. Nothing else is ever set.
void SetFixedRenderState();
