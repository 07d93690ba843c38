// GDI's font objects, where a backend stands in for GDI (X11, the page): a logical font
// request (CreateFontA), selected into device contexts (SelectObject) and deleted
// (DeleteObject). CreateFontA and the rest are declared with the other stand-ins in
// platform/system_api.h; the glyphs are the backend's to draw.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_api.h"

// What of the request shapes the glyphs; the face is only chosen when bitmaps are built from
// it. Width, escapement, orientation, underline, strike-out, character set, precisions,
// quality and pitch are hints a font mapper may pass over, and these do.
struct LogicalFont {
  int32_t height;  // > 0: character-cell height in pixels; < 0: em height; 0: unsupported
  int32_t weight;  // 1..1000, 0 for no preference
  bool italic;
  std::string faceName;
  int selections;  // device contexts it is selected into
  bool deleted;    // DeleteObject came while it was selected: freed once deselected
};

// Takes dc's font out of it, freeing the font when it was deleted while selected.
void platformDeselectFont(HDC dc);
// Frees every font object, for the platform's reset.
void platformFreeFonts();

// Given by the backend: where dc keeps its selected font, or null when dc is no live device
// context.
LogicalFont** platformSelectedFont(HDC dc);
