// A small bitmap font compiled into the program, for a system whose text engine has no font
// to draw with (X11: fontconfig finds none, or only one that cannot be read; the browser: the
// canvas draws no text): the characters the frame-rate readout can show, and a box for every
// other code.
#pragma once

#include <cstdint>

// Rows from the top of a glyph down to the baseline, the baseline row included.
constexpr int kBuiltinAscent = 7;
// Ascent and the rows that hang below the baseline.
constexpr int kBuiltinMaxRows = 9;

struct BuiltinGlyph {
  // Top row first, '#' for a set pixel, every row as wide as the glyph. A glyph with a
  // descender has rows past kBuiltinAscent; the rows end at the first null.
  const char* rows[kBuiltinMaxRows];
};

// The glyph of a Windows-1252 character code: its own, or the missing-glyph box. Each glyph
// advances by its width and one blank column.
const BuiltinGlyph& BuiltinFontGlyph(uint32_t code);
