// The font objects, once for the backends that stand in for Windows: the live fonts and their
// selection into device contexts, which the backend keeps (platformSelectedFont).
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/stand_ins/stand_in_state.h"
#include "platform/stand_ins/stand_ins.h"

namespace {

// The font a handle names, or null when it names no live font.
HFONT LiveFont(const void* object) {
  const std::vector<LogicalFont*>& fonts = standIns.fonts;
  const auto found = object != nullptr ? std::find(fonts.begin(), fonts.end(), object) : fonts.end();
  return found != fonts.end() ? *found : nullptr;
}

// Undoes one selection; returns the font while it is still a live handle.
HFONT Unselect(HFONT font) {
  if (font == nullptr) return nullptr;
  --font->selections;
  if (!font->deleted) return font;
  if (font->selections == 0) delete font;
  return nullptr;
}

}  // namespace

HFONT standInCreateFont(int32_t height, int32_t weight, bool italic, const char* faceName) {
  standIns.fonts.push_back(new LogicalFont{height, weight, italic, faceName != nullptr ? faceName : "", 0, false});
  return standIns.fonts.back();
}

HGDIOBJ standInSelectObject(HDC dc, HGDIOBJ object) {
  const HFONT font = LiveFont(object);
  LogicalFont** selected = platformSelectedFont(dc);
  if (selected == nullptr || font == nullptr) return nullptr;
  const HFONT previous = *selected;
  ++font->selections;
  *selected = font;
  return Unselect(previous);
}

void standInDeselectFont(HDC dc) {
  if (LogicalFont** selected = platformSelectedFont(dc)) {
    Unselect(*selected);
    *selected = nullptr;
  }
}

BOOL standInDeleteObject(HGDIOBJ object) {
  const HFONT font = LiveFont(object);
  if (font == nullptr) return false;
  std::vector<LogicalFont*>& fonts = standIns.fonts;
  fonts.erase(std::find(fonts.begin(), fonts.end(), font));
  if (font->selections > 0)
    font->deleted = true;
  else
    delete font;
  return true;
}

bool standInIsLiveFont(const void* object) { return LiveFont(object) != nullptr; }
