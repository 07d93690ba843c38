// The table through which every GLX call goes, beside `gl` for GL and GLU: only the platform
// code that talks to the X server includes it. The loader fills it once libGL is loaded;
// tests fill it with recorders. An entry that did not resolve stays null.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/gl_api.h"

using GLXContext = struct GLXContextRecord*;
using GLXFBConfig = struct GLXFBConfigRecord*;
using GLXDrawable = XID;

constexpr int GLX_BUFFER_SIZE = 2;
constexpr int GLX_LEVEL = 3;
constexpr int GLX_DOUBLEBUFFER = 5;
constexpr int GLX_STEREO = 6;
constexpr int GLX_AUX_BUFFERS = 7;
constexpr int GLX_DEPTH_SIZE = 12;
constexpr int GLX_STENCIL_SIZE = 13;
constexpr int GLX_ACCUM_RED_SIZE = 14;
constexpr int GLX_ACCUM_GREEN_SIZE = 15;
constexpr int GLX_ACCUM_BLUE_SIZE = 16;
constexpr int GLX_ACCUM_ALPHA_SIZE = 17;
constexpr int GLX_X_VISUAL_TYPE = 0x22;
constexpr int GLX_TRUE_COLOR = 0x8002;
constexpr int GLX_DRAWABLE_TYPE = 0x8010;
constexpr int GLX_RENDER_TYPE = 0x8011;
constexpr int GLX_RGBA_TYPE = 0x8014;
constexpr int GLX_WINDOW_BIT = 0x0001;
constexpr int GLX_RGBA_BIT = 0x0001;
constexpr int GLX_SAMPLES = 100001;

struct GLXApi {
  Bool (*glXQueryExtension)(Display* display, int* errorBase, int* eventBase);
  GLXFBConfig* (*glXGetFBConfigs)(Display* display, int screen, int* count);
  int (*glXGetFBConfigAttrib)(Display* display, GLXFBConfig config, int attribute, int* value);
  XVisualInfo* (*glXGetVisualFromFBConfig)(Display* display, GLXFBConfig config);
  GLXContext (*glXCreateNewContext)(Display* display, GLXFBConfig config, int renderType, GLXContext shareList,
                                    Bool direct);
  Bool (*glXMakeContextCurrent)(Display* display, GLXDrawable draw, GLXDrawable read, GLXContext context);
  void (*glXDestroyContext)(Display* display, GLXContext context);
  void (*glXSwapBuffers)(Display* display, GLXDrawable drawable);
};

extern GLXApi glx;
