// Pixel formats on GLX: format n names the n-th framebuffer configuration the GLX server
// lists. The choice and the rules of a window's format are the stand-ins'
// (platform/stand_ins/stand_ins.h); this lists the configurations and gives a window one.
#pragma once

#include "platform/system_api.h"
#include "platform/x11/glx_api.h"

// The configuration a format names, or null with the operating-system error set.
GLXFBConfig x11FramebufferConfig(HDC dc, int format);
