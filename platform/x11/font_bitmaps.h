// Glyphs as the text overlay asks for them: a font selected into a device context, turned
// into one GL display list per 8-bit character code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/glyph_bitmaps.h"
#include "platform/system_api.h"
#include "platform/font_objects.h"

// The glyphs wglUseFontBitmapsA builds its lists from, for font and the Windows-1252 codes
// first .. first + count - 1, so a test can see exactly what the lists draw. Needs no GL and
// says nothing on standard error. Nothing when the font has no height.
std::optional<GlyphBitmaps> x11RenderGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count);

// Builds lists listBase .. listBase + count - 1 from dc's font for the Windows-1252 codes
// first .. first + count - 1: each draws the glyph with glBitmap at the raster position and
// moves the raster position on by the glyph's rounded advance. Needs a current GL context.
// When fontconfig finds no font, or FreeType cannot open, size or render the face it names,
// the glyphs come from the built-in font, and standard error says so once, naming the file.
// False, with no list built, when dc has no font, the font has no height or the codes do not
// fit in 8 bits. The loader puts it into the `gl` table.
BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase);
