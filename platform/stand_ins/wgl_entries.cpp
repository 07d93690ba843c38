// The WGL entries of `gl` where Windows is not the system, in one place: the backend's rendering
// contexts, and wglUseFontBitmapsA, the glyphs of the backend's text engine
// (platformGlyphBitmaps) compiled into display lists.
#include "platform/backend.h"
#include "platform/gl_api.h"
#include "platform/stand_ins/glyph_bitmaps.h"
#include "platform/stand_ins/stand_in_state.h"
#include "platform/stand_ins/stand_ins.h"

BOOL standInUseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase) {
  LogicalFont* const* selected = platformSelectedFont(dc);
  if (selected == nullptr || *selected == nullptr || first > 256 || count > 256 - first) return false;
  GlyphBitmaps glyphs;
  if (!platformGlyphBitmaps(**selected, first, count, glyphs)) return false;
  if (glyphs.builtin && !standIns.builtinFontAnnounced) platformAnnounceBuiltinFont(glyphs);
  standIns.builtinFontAnnounced |= glyphs.builtin;
  CompileGlyphLists(glyphs.glyphs, listBase);
  return true;
}

void standInPutContextEntryPoints(bool openGLLoaded) {
  gl.wglCreateLayerContext = openGLLoaded ? platformCreateContext : nullptr;
  gl.wglMakeCurrent = openGLLoaded ? platformMakeContextCurrent : nullptr;
  gl.wglDeleteContext = openGLLoaded ? platformDeleteContext : nullptr;
  gl.wglUseFontBitmapsA = openGLLoaded ? standInUseFontBitmaps : nullptr;
}
