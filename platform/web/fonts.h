// Font objects in the page: the request CreateFontA makes, selected into a device context,
// until DeleteObject. The browser's text engine draws the glyphs (platform/web/font_bitmaps.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_api.h"

// What shapes the glyphs, as asked; the face is only chosen when they are drawn.
struct LogicalFont {
  int32_t height;  // > 0: character-cell height in pixels; < 0: em height; 0: none
  int32_t weight;  // 1..1000, 0 for no preference
  bool italic;
  std::string faceName;
  int selections;  // device contexts it is selected into
  bool deleted;    // DeleteObject came while it was selected: freed once deselected
};

// Takes dc's font out of it, freeing the font when it was deleted while selected.
void webDeselectFont(HDC dc);
