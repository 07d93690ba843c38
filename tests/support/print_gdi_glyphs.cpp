// Prints the glyphs Windows' GDI renders for a font request, codes 0 to 255, in the form
// tests/support/print_glyphs prints them on Linux: the bitmaps wglUseFontBitmapsA builds its
// lists from, each placed with glBitmap at its glyph origin and moved on by its cell advance.
// A test runs it under Wine in the prefix and on the display it runs quendrel.exe in.
//
//   print_glyphs <cell height> <weight> <face name>
//
// The first line is "builtin 0": Windows has no built-in font of ours. Then one line per
// code: width rows xOrigin yOrigin advance, and the rows as hexadecimal bytes, bottom row
// first ("-" for none).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/system_api.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <cell height> <weight> <face name>\n", argv[0]);
    return 2;
  }
  const HDC dc = CreateCompatibleDC(nullptr);
  const HFONT font = CreateFontA(std::atoi(argv[1]), 0, 0, 0, std::atoi(argv[2]), 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, argv[3]);
  if (dc == nullptr || font == nullptr || SelectObject(dc, font) == nullptr) {
    std::fprintf(stderr, "print_glyphs: no font \"%s\" at %s pixels\n", argv[3], argv[1]);
    return 1;
  }
  std::printf("builtin 0\n");
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  for (unsigned code = 0; code < 256; ++code) {
    GLYPHMETRICS metrics{};
    const DWORD size = GetGlyphOutlineA(dc, code, GGO_BITMAP, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR) {  // no list draws anything for it
      std::printf("0 0 0 0 0 -\n");
      continue;
    }
    const float advance = metrics.gmCellIncX;
    if (size == 0) {  // blank: a list that only moves on
      std::printf("0 0 0 0 %.9g -\n", advance);
      continue;
    }
    // GDI's rows run top-down, each padded to 4 bytes; glBitmap takes them bottom-up, each
    // padded to a byte.
    std::vector<uint8_t> rows(size);
    GetGlyphOutlineA(dc, code, GGO_BITMAP, &metrics, size, rows.data(), &identity);
    const int width = int(metrics.gmBlackBoxX), height = int(metrics.gmBlackBoxY);
    const int gdiRow = ((width + 31) / 32) * 4, glRow = (width + 7) / 8;
    std::printf("%d %d %.9g %.9g %.9g ", width, height, float(-metrics.gmptGlyphOrigin.x),
                float(height - metrics.gmptGlyphOrigin.y), advance);
    for (int row = height - 1; row >= 0; --row)
      for (int byte = 0; byte < glRow; ++byte) std::printf("%02x", rows[size_t(row) * gdiRow + byte]);
    std::printf("\n");
  }
  DeleteDC(dc);
  DeleteObject(font);
  return 0;
}
