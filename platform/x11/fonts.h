// Font objects: a logical font request (CreateFontA), selected into device contexts
// (SelectObject) and deleted (DeleteObject). CreateFontA and the rest are declared with the
// other stand-ins in platform/system_api.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_api.h"

// What of the request shapes the glyphs; the face is only chosen when bitmaps are built from
// it. Width, escapement, orientation, underline, strike-out, character set, precisions,
// quality and pitch are hints a font mapper may pass over, and this one does.
struct LogicalFont {
  int32_t height;  // > 0: character-cell height in pixels; < 0: em height; 0: unsupported
  int32_t weight;  // 1..1000, 0 for no preference
  bool italic;
  std::string faceName;
  int selections;  // device contexts it is selected into
  bool deleted;    // DeleteObject came while it was selected: freed once deselected
};

// Takes dc's font out of it, freeing the font when it was deleted while selected.
void x11DeselectFont(HDC dc);
