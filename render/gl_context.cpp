/*
 * Creates the main window's context and sets its fixed state, which needs that context current.
 */
#include "render/gl_context.h"

#include "platform/gl_api.h"

HGLRC CreateMainWindowContext(HDC dc) { return CreateGLContext(dc, opDoubleBuffered, 32, 24, 0, 0, 0, 0); }

void SetFixedRenderState() {
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LESS);
  gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}
