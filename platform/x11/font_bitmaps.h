// Glyphs drawn by FreeType from the face fontconfig finds for a font: what wglUseFontBitmapsA
// builds its lists from (platformGlyphBitmaps). When fontconfig finds no font, or FreeType cannot
// open, size or render the face it names, the glyphs come from the built-in font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/stand_ins/glyph_bitmaps.h"
#include "platform/stand_ins/stand_ins.h"

// The glyphs wglUseFontBitmapsA builds its lists from, for font and the Windows-1252 codes
// first .. first + count - 1, so a test can see exactly what the lists draw. Needs no GL and
// says nothing on standard error. Nothing when the font has no height.
std::optional<GlyphBitmaps> x11RenderGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count);
