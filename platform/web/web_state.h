// The browser backend's part of the platform state (platform/platform_state.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LogicalFont;

struct WebState {
  // Live fonts, so a stale or foreign handle is refused without reading through it.
  std::vector<LogicalFont*> fonts;
  bool builtinFontAnnounced = false;  // the console says once that the built-in font draws
  // The glyphs the last glyph lists were built from, as a test reads them
  // (platform/web/font_bitmaps.h, webGlyphListing).
  std::string glyphListing;

  // The operating-system error the stand-ins record: the last failure, in their own words.
  uint32_t lastErrorCode = 0;
  std::string lastErrorText;
};
