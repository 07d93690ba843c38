// The one table through which every GL, GLU and GLX call of the program goes. The loader
// fills it; tests fill it with recorders. An entry that did not resolve stays null.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

using GLenum = uint32_t;
using GLbitfield = uint32_t;
using GLboolean = uint8_t;
using GLubyte = uint8_t;
using GLint = int32_t;
using GLsizei = int32_t;
using GLuint = uint32_t;
using GLfloat = float;
using GLclampf = float;
using GLdouble = double;

using GLXContext = struct GLXContextRecord*;
using GLXFBConfig = struct GLXFBConfigRecord*;
using GLXDrawable = XID;

constexpr GLenum GL_LINES = 0x0001;
constexpr GLenum GL_LESS = 0x0201;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_UNPACK_ALIGNMENT = 0x0CF5;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_COMPILE = 0x1300;
constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x00000100;
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr GLbitfield GL_LIST_BIT = 0x00020000;
constexpr GLbitfield GL_CLIENT_PIXEL_STORE_BIT = 0x00000001;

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

struct GLApi {
  // GLX, usable once libGL is loaded.
  Bool (*glXQueryExtension)(Display* display, int* errorBase, int* eventBase);
  GLXFBConfig* (*glXGetFBConfigs)(Display* display, int screen, int* count);
  int (*glXGetFBConfigAttrib)(Display* display, GLXFBConfig config, int attribute, int* value);
  XVisualInfo* (*glXGetVisualFromFBConfig)(Display* display, GLXFBConfig config);
  GLXContext (*glXCreateNewContext)(Display* display, GLXFBConfig config, int renderType, GLXContext shareList,
                                    Bool direct);
  Bool (*glXMakeContextCurrent)(Display* display, GLXDrawable draw, GLXDrawable read, GLXContext context);
  void (*glXDestroyContext)(Display* display, GLXContext context);
  void (*glXSwapBuffers)(Display* display, GLXDrawable drawable);

  // GLU, usable once libGLU is loaded.
  void (*gluPerspective)(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);

  // OpenGL 1.1, usable once a context is current.
  void (*glEnable)(GLenum cap);
  void (*glDisable)(GLenum cap);
  void (*glDepthFunc)(GLenum func);
  void (*glClearColor)(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
  void (*glClear)(GLbitfield mask);
  void (*glViewport)(GLint x, GLint y, GLsizei width, GLsizei height);
  void (*glMatrixMode)(GLenum mode);
  void (*glLoadIdentity)();
  void (*glTranslatef)(GLfloat x, GLfloat y, GLfloat z);
  void (*glRotatef)(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
  void (*glOrtho)(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
  void (*glBegin)(GLenum mode);
  void (*glEnd)();
  void (*glVertex3d)(GLdouble x, GLdouble y, GLdouble z);
  void (*glRasterPos2i)(GLint x, GLint y);
  void (*glPushAttrib)(GLbitfield mask);
  void (*glPopAttrib)();
  void (*glPushClientAttrib)(GLbitfield mask);
  void (*glPopClientAttrib)();
  void (*glPixelStorei)(GLenum name, GLint value);
  GLuint (*glGenLists)(GLsizei range);
  void (*glNewList)(GLuint list, GLenum mode);
  void (*glEndList)();
  void (*glListBase)(GLuint base);
  void (*glCallLists)(GLsizei count, GLenum type, const void* lists);
  void (*glBitmap)(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                   const GLubyte* bitmap);
};

extern GLApi gl;
