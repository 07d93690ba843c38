#include "platform/x11/font_bitmaps.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace {

// Codes that name no printable character get glyph 0, the face's missing-glyph box, as does
// any character the face lacks: that is what a font mapper shows for a character it cannot find.
FT_UInt GlyphIndex(FT_Face face, uint32_t code) {
  const char32_t character = Windows1252Character(code);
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

using FreeType = std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)>;
using Face = std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)>;

}  // namespace

// A font mapper always finds some face; where fontconfig finds none, or FreeType cannot render
// the one it names, the built-in font stands in.
std::optional<GlyphBitmaps> x11RenderGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count) {
  if (font.height == 0) return std::nullopt;
  const std::optional<FaceFile> file = MatchFace(font);
  if (!file) return BuiltinGlyphBitmaps(first, count, "");
  // A file fontconfig still lists may have been damaged since, behind a stale cache.
  const auto unreadable = [&] { return BuiltinGlyphBitmaps(first, count, file->path); };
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

bool platformGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count, GlyphBitmaps& glyphs) {
  std::optional<GlyphBitmaps> rendered = x11RenderGlyphBitmaps(font, first, count);
  if (!rendered) return false;
  glyphs = std::move(*rendered);
  return true;
}

void platformAnnounceBuiltinFont(const GlyphBitmaps& glyphs) {
  const std::string why =
      glyphs.unreadableFile.empty() ? "no font found" : "the font file " + glyphs.unreadableFile + " cannot be read";
  std::fprintf(stderr, "quendrel: %s; text is drawn in the built-in bitmap font.\n", why.c_str());
}
