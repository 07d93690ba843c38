// Text drawn through glyph display lists, read back from a screenshot exactly. The glyphs are
// the platform's own bitmaps, placed where glBitmap places them, so a reading is either the
// text on the screen or says where it stopped fitting: nothing is guessed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/stand_ins/glyph_bitmaps.h"
#include "tests/support/x_tools.h"

struct FontRequest {
  int cellHeight;
  int weight;
  std::string face;
};

// The glyphs of codes 0 to 255 as the platform renders them for the request in a process
// started with the extra environment entries, as a test starts the demo: the face is looked
// up in the same font environment. Nothing, with the reason in error, when there are none.
std::optional<GlyphBitmaps> GlyphsInEnvironment(const FontRequest& request, const std::vector<std::string>& environment,
                                                std::string& error);
// The glyphs a print_glyphs program printed (tests/support/print_glyphs.cpp), on Linux or
// under Wine; a line may end in a carriage return. Nothing, with the reason in error, when
// they do not read.
std::optional<GlyphBitmaps> ParseGlyphs(const std::string& printed, std::string& error);

// A rectangle of an image, from its top-left corner.
struct Area {
  int x, y, width, height;
};

struct TextReading {
  std::string text;
  std::string error;  // empty when the area shows exactly the text
};

// Reads the text drawn in white on black from the raster position (rasterX, rasterY) on: window
// coordinates as GL has them, y up from the bottom edge of the image. Every pixel of the area
// must be white where one of the text's glyphs sets it and black everywhere else, and the
// characters are those of alphabet. Otherwise error names the column where no glyph fits, or
// the texts the area could show when it is more than one.
TextReading ReadBitmapText(const Image& shot, const GlyphBitmaps& font, const std::string& alphabet, double rasterX,
                           double rasterY, const Area& area);
