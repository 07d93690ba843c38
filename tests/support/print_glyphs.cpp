// Prints the glyphs the platform renders for a font request, codes 0 to 255, in the font
// environment this process was started in. A test starts it with the environment it gives the
// demo, so both look the face up alike (fontconfig reads its configuration and the language
// from the environment once, at its first use).
//
//   print_glyphs <cell height> <weight> <face name>
//
// The first line is "builtin 1" when the built-in font stands in and "builtin 0" otherwise;
// then one line per code: width rows xOrigin yOrigin advance, and the rows as hexadecimal
// bytes, bottom row first ("-" for none).
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/x11/font_bitmaps.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <cell height> <weight> <face name>\n", argv[0]);
    return 2;
  }
  const LogicalFont font{std::atoi(argv[1]), std::atoi(argv[2]), false, argv[3], 0, false};
  const std::optional<GlyphBitmaps> bitmaps = x11RenderGlyphBitmaps(font, 0, 256);
  if (!bitmaps) {
    std::fprintf(stderr, "print_glyphs: no glyphs for \"%s\" at %s pixels\n", argv[3], argv[1]);
    return 1;
  }
  std::fputs(GlyphListing(*bitmaps).c_str(), stdout);
  return 0;
}
