// Pixel formats on GLX: the closest framebuffer configuration to a request, and its
// one-time set on a window. Format n names the n-th configuration the GLX server lists; 0
// names none. ChoosePixelFormat and the rest are declared in platform/system_api.h.
#pragma once

#include "platform/system_api.h"
#include "platform/x11/glx_api.h"

// What the choice weighs of one framebuffer configuration.
struct FramebufferTraits {
  bool rgba, drawsToWindow, hasVisual, doubleBuffered, stereo;
  int level;
  int bufferBits, depthBits, stencilBits, accumBits, auxBuffers, samples;
  int visualDepth;
  bool trueColor;
};

// 1-based index of the configuration closest to the request, 0 when none qualifies.
int x11ChooseClosestConfig(const FramebufferTraits* configs, int count, const PIXELFORMATDESCRIPTOR& request,
                           int screenDepth);

// The configuration a format names, or null with the operating-system error set.
GLXFBConfig x11FramebufferConfig(HDC dc, int format);
