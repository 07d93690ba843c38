// A test page's module: draws known lines and known text through the `gl` table, with the
// context, render state and glyph lists made as start-up makes them, then says in the page
// (window.glPage) that it is done, or the error text the program's error box would show.
// The canvas is "#quendrel", or the one the page's query names (?canvas=...).
#include <emscripten.h>

#include <exception>
#include <string>

#include "platform/forms.h"
#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/web/device_context.h"
#include "platform/web/font_bitmaps.h"
#include "render/gl_context.h"
#include "render/text_overlay.h"

namespace {

EM_JS(void, glPageReport, (const char* state, const char* detail, const char* glyphs), {
  window.glPage = {state : UTF8ToString(state), detail : UTF8ToString(detail), glyphs : UTF8ToString(glyphs)};
});

EM_JS(char*, glPageCanvas, (), {
  const canvas = new URLSearchParams(location.search).get("canvas") || "#quendrel";
  const size = lengthBytesUTF8(canvas) + 1;
  const text = _malloc(size);
  stringToUTF8(canvas, text, size);
  return text;
});

void Line(double x1, double y1, double x2, double y2) {
  gl.glVertex3d(x1, y1, 0);
  gl.glVertex3d(x2, y2, 0);
}

// Window coordinates, y up; each line along pixel centres.
void DrawLines() {
  gl.glViewport(0, 0, 640, 480);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glOrtho(0, 640, 0, 480, -1, 1);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glBegin(GL_LINES);
  Line(100, 100.5, 300, 100.5);    // row 100: columns 100 to 299
  Line(400.5, 50, 400.5, 250);     // column 400: rows 50 to 249
  Line(450.5, 300.5, 550.5, 400.5);  // the diagonal from (450, 300) to (550, 400)
  gl.glEnd();
}

}  // namespace

int main() {
  LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName);
  static DeviceContext dc;
  char* canvas = glPageCanvas();
  dc.canvas = canvas;
  free(canvas);
  try {
    const HGLRC rc = CreateMainWindowContext(&dc);
    ActivateGLContext(&dc, rc);
    SetFixedRenderState();
    const uint32_t fontBase = BuildGlyphLists(&dc, "MS Sans Serif", kDefaultDpi);
    DrawLines();
    // The readout in its place, then text drawn with depth testing on, as after the overlay.
    DrawFrameRate(fontBase, 62.5f);
    DrawTextAt(fontBase, 20, 300, "Quendrel 0123456789");
    glPageReport("drawn", "", webGlyphListing());
  } catch (const std::exception& error) {
    glPageReport("failed", error.what(), webGlyphListing());
  }
  return 0;
}
