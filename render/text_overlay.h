// The frame-rate overlay: glyph lists built from a font, and text drawn through them. The
// main window's BuildFont, PrintText and RenderText call these with its own fields.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_api.h"

// Makes 256 glyph lists, one per 8-bit character code, from the face at a 12-pixel cell
// through dc, 12 pixels at 96 DPI and scaled to dpi; returns the first list.
uint32_t BuildGlyphLists(HDC dc, const char* faceName, int32_t dpi);
// Builds the 256 lists from fontBase on again (or for the first time) from the face at dpi.
void FillGlyphLists(HDC dc, uint32_t fontBase, const char* faceName, int32_t dpi);
// Draws text through the lists from fontBase with its baseline starting at raster position
// (x, y); the list base is restored afterwards.
void DrawTextAt(uint32_t fontBase, int32_t x, int32_t y, const std::string& text);
// The readout "<fps> fps" in the top-left corner of a 640 by 480 overlay space.
void DrawFrameRate(uint32_t fontBase, float fps);
