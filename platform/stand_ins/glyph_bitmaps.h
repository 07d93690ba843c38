// Glyph bitmaps as glBitmap takes them, and the display lists built from them: what every
// backend's wglUseFontBitmapsA shares once it has the glyphs of its own text engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One glyph as glBitmap takes it: rows bottom-up, each (width + 7) / 8 bytes, the leftmost
// pixel in the top bit; the origin and the advance in pixels.
struct GlyphBitmap {
  int32_t width, rows;
  float xOrigin, yOrigin, advance;
  std::vector<uint8_t> bits;
};

struct GlyphBitmaps {
  std::vector<GlyphBitmap> glyphs;  // for the codes first .. first + count - 1
  // The built-in font's glyphs: the text engine found no face, or, on a backend that reads
  // font files, could not read the file of the face it found, named here.
  bool builtin = false;
  std::string unreadableFile;
};

// The Unicode character of a Windows-1252 code; 0 for the codes that name no printable
// character (the C0 controls, DEL and the five the code page leaves unassigned). Those draw
// the face's missing-glyph box, as a font mapper shows a character it cannot find.
char32_t Windows1252Character(uint32_t code);

// A blank glyph (a space) draws nothing, so it keeps no bitmap, only its advance.
void DropBlankBitmap(GlyphBitmap& glyph);

// The built-in font's glyphs for the codes first .. first + count - 1.
GlyphBitmaps BuiltinGlyphBitmaps(uint32_t first, uint32_t count, std::string unreadableFile);

// Builds lists listBase, listBase + 1, ... from the glyphs through the `gl` table: each draws
// its glyph with glBitmap at the raster position and moves the raster position on by the
// advance. The caller's pixel-store state comes back afterwards. Needs a current context.
void CompileGlyphLists(const std::vector<GlyphBitmap>& glyphs, uint32_t listBase);

// The glyphs as a test reads them (tests/support/bitmap_text.h, ParseGlyphs): "builtin 1"
// or "builtin 0", then one line per glyph: width rows xOrigin yOrigin advance, and the rows as
// hexadecimal bytes, bottom row first ("-" for none).
std::string GlyphListing(const GlyphBitmaps& bitmaps);
