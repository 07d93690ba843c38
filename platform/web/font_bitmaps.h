// Glyph bitmaps drawn by the browser's own text engine, Canvas 2D, the page's counterpart of
// GDI or FreeType: one glyph per 8-bit character code, at the font's height, in one bit per
// pixel (the text's alpha, thresholded at one half). wglUseFontBitmapsA builds its display
// lists from them (platformGlyphBitmaps).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/stand_ins/glyph_bitmaps.h"
#include "platform/stand_ins/stand_ins.h"

// The glyphs of the Windows-1252 codes first .. first + count - 1. The face is the font's, or
// where the browser has none of that name, its sans-serif face: the browser's font matching
// is the font mapper here. A positive height is the character cell, the face's ascent plus
// descent. When the canvas draws no text at all (no page, as under node, or no font), the
// built-in font's glyphs. Nothing when the font has no height.
std::optional<GlyphBitmaps> webRenderGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count);

// The glyphs the latest lists were built from, in GlyphListing's form, so that a test can read
// the page's text exactly with the page's own glyphs; empty before any. Callable from the
// page's JavaScript.
extern "C" const char* webGlyphListing();
