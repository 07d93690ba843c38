// Fonts as the text overlay asks for them: a logical font request, selected into a device
// context, turned into one GL display list per 8-bit character code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_context.h"

constexpr int32_t FW_MEDIUM = 500;
constexpr uint32_t ANSI_CHARSET = 0;
constexpr uint32_t OUT_TT_PRECIS = 4;
constexpr uint32_t CLIP_DEFAULT_PRECIS = 0;
constexpr uint32_t ANTIALIASED_QUALITY = 4;
constexpr uint32_t DEFAULT_PITCH = 0;
constexpr uint32_t FF_DONTCARE = 0;

// The request as made; the face is only chosen when bitmaps are built from it. The height,
// weight, italic flag and face name shape the bitmaps; the rest is kept as asked.
struct LogicalFont {
  int32_t height;  // > 0: character-cell height in pixels; < 0: em height; 0: unsupported
  int32_t width, escapement, orientation;
  int32_t weight;  // 1..1000, 0 for no preference
  uint32_t italic, underline, strikeOut;
  uint32_t charSet, outputPrecision, clipPrecision, quality, pitchAndFamily;
  std::string faceName;
  int selections;  // device contexts it is selected into
  bool deleted;    // DeleteObject came while it was selected: freed once deselected
};

using HFONT = LogicalFont*;

HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                  uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t charSet,
                  uint32_t outputPrecision, uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily,
                  const char* faceName);

// Selects font into dc and returns the font selected before: null when there was none, or
// when it had been deleted (it is freed now). Null, changing nothing, for a dead dc or font.
HFONT SelectObject(HDC dc, HFONT font);

// Takes dc's font out of it, freeing the font when it was deleted while selected.
void DeselectFont(HDC dc);

// Frees font, or, while it is selected somewhere, marks it to be freed when deselected.
// False for a font that is not live (never made, or already deleted).
bool DeleteObject(HFONT font);

// One glyph as glBitmap takes it: rows bottom-up, each (width + 7) / 8 bytes, the leftmost
// pixel in the top bit; the origin and the advance in pixels.
struct GlyphBitmap {
  int32_t width, rows;
  float xOrigin, yOrigin, advance;
  std::vector<uint8_t> bits;
};

struct GlyphBitmaps {
  std::vector<GlyphBitmap> glyphs;  // for the codes first .. first + count - 1
  bool builtin;                     // fontconfig found no font: the built-in font's glyphs
};

// The glyphs wglUseFontBitmapsA builds its lists from, for font and the Windows-1252 codes
// first .. first + count - 1, so a test can see exactly what the lists draw. Needs no GL and
// says nothing on standard error. Nothing when the font has no height or its face cannot be
// loaded at that size.
std::optional<GlyphBitmaps> RenderGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count);

// Builds lists listBase .. listBase + count - 1 from dc's font for the Windows-1252 codes
// first .. first + count - 1: each draws the glyph with glBitmap at the raster position and
// moves the raster position on by the glyph's rounded advance. Needs a current GL context.
// When fontconfig finds no font at all, the glyphs come from the built-in font, and standard
// error says so once. False, with no list built, when dc has no font, the face cannot be
// loaded at the requested size or the codes do not fit in 8 bits.
bool wglUseFontBitmapsA(HDC dc, uint32_t first, uint32_t count, uint32_t listBase);
