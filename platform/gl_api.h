// The table through which every GL, GLU and WGL call of the program goes: drawing code
// includes this alone. The loader fills it (platform/gl_loader.h); tests fill it with
// recorders. An entry that did not resolve stays null. On X11 the WGL entries are the
// backend's own, over GLX, which has a table of its own (platform/x11/glx_api.h).
#pragma once

#include <cstdint>

#include "platform/system_api.h"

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

// On x86-64 Windows every function follows one calling convention, so the entry points of
// OpenGL32.dll fit these types as they stand.
struct GLApi {
  // GLU, usable once the GLU library is loaded.
  void (*gluPerspective)(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);

  // WGL, usable once the OpenGL library is loaded.
  HGLRC (*wglCreateLayerContext)(HDC dc, int layer);
  BOOL (*wglMakeCurrent)(HDC dc, HGLRC rc);
  BOOL (*wglDeleteContext)(HGLRC rc);
  BOOL (*wglUseFontBitmapsA)(HDC dc, DWORD first, DWORD count, DWORD listBase);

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
