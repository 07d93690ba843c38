/*
 * Hands out logical fonts as raw pointers whose lifetime rests on two things: membership in
 * platformState.fonts, which makes a handle live, and a count of the device contexts holding the
 * font. SelectObject and platformDeselectFont move the count. DeleteObject ends the handle at
 * once, but leaves the memory to the last deselection while the count is above zero.
 */
#include "platform/font_objects.h"

#include <algorithm>
#include <vector>

#include "platform/platform_state.h"

namespace {

// The font a handle names, or null when it names no live font.
HFONT LiveFont(HGDIOBJ object) {
  const std::vector<LogicalFont*>& fonts = platformState.fonts;
  const auto found = object != nullptr ? std::find(fonts.begin(), fonts.end(), object) : fonts.end();
  return found != fonts.end() ? *found : nullptr;
}

// Undoes one selection; returns the font while it is still a live handle.
HFONT Unselect(HFONT font) {
  if (font == nullptr) return nullptr;
  --font->selections;
  if (!font->deleted) return font;
  // With two holders, a deleted font goes from 2 to 1 and stays, then from 1 to 0 and is freed.
  if (font->selections == 0) delete font;
  return nullptr;
}

}  // namespace

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR faceName) {
  platformState.fonts.push_back(
      new LogicalFont{height, weight, italic != 0, faceName != nullptr ? faceName : "", 0, false});
  return platformState.fonts.back();
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  const HFONT font = LiveFont(object);
  LogicalFont** selected = platformSelectedFont(dc);
  if (selected == nullptr || font == nullptr) return nullptr;
  const HFONT previous = *selected;
  // Reselecting the font dc already holds raises its count here and Unselect lowers it again, so
  // it ends unchanged.
  ++font->selections;
  *selected = font;
  return Unselect(previous);
}

void platformDeselectFont(HDC dc) {
  if (LogicalFont** selected = platformSelectedFont(dc)) {
    Unselect(*selected);
    *selected = nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  const HFONT font = LiveFont(object);
  if (font == nullptr) return false;
  std::vector<LogicalFont*>& fonts = platformState.fonts;
  fonts.erase(std::find(fonts.begin(), fonts.end(), font));
  if (font->selections > 0)
    font->deleted = true;
  else
    delete font;
  return true;
}

void platformFreeFonts() {
  for (LogicalFont* font : platformState.fonts) delete font;
  platformState.fonts.clear();
}
