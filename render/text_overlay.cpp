/*
 * Builds one display list per character code and draws the frame rate by calling those lists with
 * the text's bytes. The list base ties the steps together. FillGlyphLists rebuilds the lists in
 * place, so a base the caller already holds stays valid.
 */
#include "render/text_overlay.h"

#include "platform/forms.h"
#include "platform/gl_api.h"
#include "platform/locale_settings.h"
#include "platform/system_api.h"
#include "render/number_format.h"

uint32_t BuildGlyphLists(HDC dc, const char* faceName, int32_t dpi) {
  const uint32_t fontBase = gl.glGenLists(256);
  FillGlyphLists(dc, fontBase, faceName, dpi);
  return fontBase;
}

void FillGlyphLists(HDC dc, uint32_t fontBase, const char* faceName, int32_t dpi) {
  const HFONT font = CreateFontA(ScaledToDpi(12, dpi), 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName);
  SelectObject(dc, font);
  // Reads the font currently selected into dc, hence SelectObject first.
  gl.wglUseFontBitmapsA(dc, 0, 256, fontBase);
  DeleteObject(font);
}

void DrawTextAt(uint32_t fontBase, int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  gl.glPushAttrib(GL_LIST_BIT);
  gl.glRasterPos2i(x, y);
  gl.glListBase(fontBase);
  // Each byte is added to the base: 'A' (65) calls list fontBase + 65.
  gl.glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
  gl.glPopAttrib();
}

void DrawFrameRate(uint32_t fontBase, float fps) {
  // Depth left by the scene could otherwise hide the text.
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDisable(GL_TEXTURE_2D);
  // A 640 by 480 space from the top-left corner, y downwards, whatever the window's size.
  // Both matrices stay as set here: the next pass loads its own, so nothing is restored.
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glOrtho(0, 640, 480, 0, -1, 1);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  // In a 1280 by 960 viewport this starts 10 pixels in and 30 down; the glyph bitmaps do not
  // scale.
  DrawTextAt(fontBase, 5, 15, FormatFloatGeneral(fps, DecimalSeparator) + " fps");
  gl.glEnable(GL_DEPTH_TEST);
  gl.glEnable(GL_TEXTURE_2D);
}
