#include "platform/x11/font_bitmaps.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gl_api.h"
#include "platform/platform_state.h"
#include "platform/x11/builtin_font.h"
#include "platform/x11/device_context.h"

namespace {

// Windows-1252's 0x80..0x9F row in Unicode; 0 where the code page assigns nothing.
constexpr char32_t kRow80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Codes that name no printable character (the C0 controls, DEL, the five unassigned codes)
// get glyph 0, the face's missing-glyph box, as does any character the face lacks: that is
// what a font mapper shows for a character it cannot find.
FT_UInt GlyphIndex(FT_Face face, uint32_t code) {
  if (code < 0x20 || code == 0x7F) return 0;
  const char32_t character = code >= 0x80 && code < 0xA0 ? kRow80[code - 0x80] : code;
  return character == 0 ? 0 : FT_Get_Char_Index(face, character);
}

struct FaceFile {
  std::string path;
  int index;
};

// fontconfig stands in for the font mapper: it substitutes a face for one not installed.
std::optional<FaceFile> MatchFace(const LogicalFont& font) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.faceName.c_str()));
  if (font.weight > 0) FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(font.weight));
  FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<FaceFile> face;
  FcChar8* path = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    face = FaceFile{reinterpret_cast<const char*>(path), index};
  }
  FcPatternDestroy(match);
  return face;
}

// A positive height is the character cell, the ascent plus descent the face declares for
// Windows, so the em is smaller than the cell (12 gives 10 for DejaVu Sans).
FT_UInt PixelsPerEm(FT_Face face, int32_t height) {
  if (height < 0) return static_cast<FT_UInt>(-static_cast<int64_t>(height));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  long cell = os2 != nullptr ? os2->usWinAscent + os2->usWinDescent : 0;
  if (cell <= 0) cell = face->ascender - face->descender;
  if (cell <= 0 || face->units_per_EM == 0) return static_cast<FT_UInt>(height);
  return static_cast<FT_UInt>(std::max(1L, std::lround(double(height) * face->units_per_EM / double(cell))));
}

// A blank glyph (a space) draws nothing, so it keeps no bitmap, only its advance.
void DropBlankBitmap(GlyphBitmap& glyph) {
  if (std::all_of(glyph.bits.begin(), glyph.bits.end(), [](uint8_t bits) { return bits == 0; }))
    glyph = GlyphBitmap{0, 0, 0, 0, glyph.advance, {}};
}

std::optional<GlyphBitmap> RenderGlyph(FT_Face face, FT_UInt index) {
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return std::nullopt;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return std::nullopt;

  GlyphBitmap glyph{int32_t(bitmap.width), int32_t(bitmap.rows), float(-slot->bitmap_left),
                    float(int(bitmap.rows) - slot->bitmap_top), float((slot->advance.x + 32) >> 6), {}};
  const size_t rowBytes = (bitmap.width + 7) / 8;
  for (unsigned row = bitmap.rows; row-- > 0;) {
    const unsigned char* source = bitmap.buffer + size_t(row) * bitmap.pitch;
    glyph.bits.insert(glyph.bits.end(), source, source + rowBytes);
  }
  // FreeType may hand a space over as a cleared pixel.
  DropBlankBitmap(glyph);
  return glyph;
}

GlyphBitmap BuiltinBitmap(uint32_t code) {
  const BuiltinGlyph& builtin = x11BuiltinGlyph(code);
  int rows = 0;
  while (rows < kBuiltinMaxRows && builtin.rows[rows] != nullptr) ++rows;
  const int width = int(std::strlen(builtin.rows[0]));
  const size_t rowBytes = (size_t(width) + 7) / 8;
  GlyphBitmap glyph{width, rows, 0, float(rows - kBuiltinAscent), float(width + 1),
                    std::vector<uint8_t>(size_t(rows) * rowBytes, 0)};
  for (int row = 0; row < rows; ++row) {
    const char* pixels = builtin.rows[rows - 1 - row];  // bottom-up, as glBitmap takes them
    for (int x = 0; x < width; ++x)
      if (pixels[x] == '#') glyph.bits[size_t(row) * rowBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
  }
  DropBlankBitmap(glyph);
  return glyph;
}

// A font mapper always finds some face; where fontconfig finds none, or FreeType cannot render
// the one it names, the built-in font stands in.
GlyphBitmaps BuiltinGlyphs(uint32_t first, uint32_t count, std::string unreadableFile) {
  GlyphBitmaps bitmaps{{}, true, std::move(unreadableFile)};
  for (uint32_t code = first; code < first + count; ++code) bitmaps.glyphs.push_back(BuiltinBitmap(code));
  return bitmaps;
}

using FreeType = std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)>;
using Face = std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)>;

void CompileLists(const std::vector<GlyphBitmap>& glyphs, uint32_t listBase) {
  // glBitmap copies its rows into the list under the unpack state of the moment; the rows
  // here are byte-aligned, and the caller's pixel-store state comes back afterwards.
  gl.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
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

}  // namespace

std::optional<GlyphBitmaps> x11RenderGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count) {
  if (font.height == 0) return std::nullopt;
  const std::optional<FaceFile> file = MatchFace(font);
  if (!file) return BuiltinGlyphs(first, count, "");
  // A file fontconfig still lists may have been damaged since, behind a stale cache.
  const auto unreadable = [&] { return BuiltinGlyphs(first, count, file->path); };
  FT_Library libraryHandle = nullptr;
  if (FT_Init_FreeType(&libraryHandle) != 0) return std::nullopt;
  const FreeType library(libraryHandle, FT_Done_FreeType);
  FT_Face faceHandle = nullptr;
  if (FT_New_Face(library.get(), file->path.c_str(), file->index, &faceHandle) != 0) return unreadable();
  const Face face(faceHandle, FT_Done_Face);
  if (FT_Set_Pixel_Sizes(face.get(), 0, PixelsPerEm(face.get(), font.height)) != 0) return unreadable();

  GlyphBitmaps bitmaps{{}, false, ""};
  for (uint32_t code = first; code < first + count; ++code) {
    std::optional<GlyphBitmap> glyph = RenderGlyph(face.get(), GlyphIndex(face.get(), code));
    if (!glyph) return unreadable();
    bitmaps.glyphs.push_back(std::move(*glyph));
  }
  return bitmaps;
}

BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase) {
  if (GetObjectType(dc) != OBJ_DC || dc->font == nullptr || first > 256 || count > 256 - first) return false;
  const std::optional<GlyphBitmaps> bitmaps = x11RenderGlyphBitmaps(*dc->font, first, count);
  if (!bitmaps) return false;
  if (bitmaps->builtin && !platformState.x11.builtinFontAnnounced) {
    const std::string why = bitmaps->unreadableFile.empty()
                                ? "no font found"
                                : "the font file " + bitmaps->unreadableFile + " cannot be read";
    std::fprintf(stderr, "quendrel: %s; text is drawn in the built-in bitmap font.\n", why.c_str());
  }
  platformState.x11.builtinFontAnnounced |= bitmaps->builtin;
  CompileLists(bitmaps->glyphs, listBase);
  return true;
}
