/*
 * Packs the built-in font's text-drawn glyphs into bitmaps, compiles glyph bitmaps into GL display
 * lists and writes them out as text. Glyphs are made in code order and the list builder keeps
 * their order, so a glyph's index is its list's offset from the base. A blank glyph travels with
 * no bytes, only its advance, and both the list builder and the listing treat that case apart. No
 * state is kept here between calls.
 */
#include "platform/stand_ins/glyph_bitmaps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/stand_ins/builtin_font.h"
#include "platform/gl_api.h"

namespace {

// Windows-1252's 0x80..0x9F row in Unicode; 0 where the code page assigns nothing.
constexpr char32_t kRow80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

GlyphBitmap BuiltinBitmap(uint32_t code) {
  const BuiltinGlyph& builtin = BuiltinFontGlyph(code);
  int rows = 0;
  while (rows < kBuiltinMaxRows && builtin.rows[rows] != nullptr) ++rows;
  const int width = int(std::strlen(builtin.rows[0]));
  // Rounded up to whole bytes: a width of 5 takes 1 byte, a width of 9 takes 2.
  const size_t rowBytes = (size_t(width) + 7) / 8;
  // The vertical origin is the number of rows below the baseline: 9 rows give 2, so the bitmap
  // starts two pixels under the raster position, and 7 rows give 0.
  GlyphBitmap glyph{width, rows, 0, float(rows - kBuiltinAscent), float(width + 1),
                    std::vector<uint8_t>(size_t(rows) * rowBytes, 0)};
  for (int row = 0; row < rows; ++row) {
    const char* pixels = builtin.rows[rows - 1 - row];  // bottom-up, as glBitmap takes them
    for (int x = 0; x < width; ++x)
      if (pixels[x] == '#') glyph.bits[size_t(row) * rowBytes + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
  }
  DropBlankBitmap(glyph);
  return glyph;
}

}  // namespace

// From 0xA0 up, and below 0x80, the code is its own Unicode value; only the row between needs the
// table. So 0x80 gives 0x20AC, 0xE9 stays 0xE9 and 0x81 gives 0.
char32_t Windows1252Character(uint32_t code) {
  if (code < 0x20 || code == 0x7F || code > 0xFF) return 0;
  return code >= 0x80 && code < 0xA0 ? kRow80[code - 0x80] : code;
}

// An empty bitmap counts as blank too, so a second call changes nothing but the sizes and origin,
// which become zero.
void DropBlankBitmap(GlyphBitmap& glyph) {
  if (std::all_of(glyph.bits.begin(), glyph.bits.end(), [](uint8_t bits) { return bits == 0; }))
    glyph = GlyphBitmap{0, 0, 0, 0, glyph.advance, {}};
}

GlyphBitmaps BuiltinGlyphBitmaps(uint32_t first, uint32_t count, std::string unreadableFile) {
  GlyphBitmaps bitmaps{{}, true, std::move(unreadableFile)};
  for (uint32_t code = first; code < first + count; ++code) bitmaps.glyphs.push_back(BuiltinBitmap(code));
  return bitmaps;
}

void CompileGlyphLists(const std::vector<GlyphBitmap>& glyphs, uint32_t listBase) {
  // glBitmap copies its rows into the list under the unpack state of the moment; the rows
  // here are byte-aligned, and the caller's pixel-store state comes back afterwards.
  gl.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Under GL's default alignment of 4, a row of 1 byte would be taken as 4 and the glyph would
  // shear.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const GlyphBitmap& glyph = glyphs[i];
    // Mesa leaves a glBitmap with a null image out of the list, advance and all.
    static constexpr GLubyte kNoPixels[1] = {0};
    const GLubyte* image = glyph.bits.empty() ? kNoPixels : glyph.bits.data();
    gl.glNewList(listBase + GLuint(i), GL_COMPILE);
    gl.glBitmap(glyph.width, glyph.rows, glyph.xOrigin, glyph.yOrigin, glyph.advance, 0, image);
    gl.glEndList();
  }
  gl.glPopClientAttrib();
}

std::string GlyphListing(const GlyphBitmaps& bitmaps) {
  std::string listing = bitmaps.builtin ? "builtin 1\n" : "builtin 0\n";
  char field[64];
  for (const GlyphBitmap& glyph : bitmaps.glyphs) {
    // Nine significant digits are enough to read a float back exactly.
    std::snprintf(field, sizeof field, "%d %d %.9g %.9g %.9g ", glyph.width, glyph.rows, double(glyph.xOrigin),
                  double(glyph.yOrigin), double(glyph.advance));
    listing += field;
    if (glyph.bits.empty()) listing += "-";
    for (const uint8_t bits : glyph.bits) {
      std::snprintf(field, sizeof field, "%02x", bits);
      listing += field;
    }
    listing += "\n";
  }
  return listing;
}
