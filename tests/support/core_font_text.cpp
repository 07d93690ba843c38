/*
 * Reads text by exact comparison of pixels. The server first draws printable ASCII into a pixmap,
 * and the ink of each cell becomes a key that leads to its character. The image is then cut into
 * runs of inked rows, and the cell grid is tried at one offset after another until a placement
 * reads whole. One pixel too many or too few in a cell is enough to make a placement fail.
 */
#include "tests/support/core_font_text.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

using Cell = std::vector<bool>;  // row by row, true where there is ink

struct CellFont {
  int width = 0, height = 0;
  std::map<Cell, char> characters;
};

// Printable ASCII as the server draws it, into a one-bit pixmap, one cell per character.
std::optional<CellFont> DrawCharacters(Display* display, const char* fontName) {
  XFontStruct* font = XLoadQueryFont(display, fontName);
  if (font == nullptr) return std::nullopt;
  // Equal smallest and largest widths mean one advance for the whole font. Without that, cells
  // could not be cut out at multiples of one width.
  if (font->min_bounds.width != font->max_bounds.width) {
    XFreeFont(display, font);
    return std::nullopt;
  }
  CellFont cells;
  cells.width = font->max_bounds.width;
  cells.height = font->ascent + font->descent;
  constexpr char kFirst = ' ', kLast = '~';
  // From 32 to 126 that is 95 characters, drawn side by side in one row.
  const int count = kLast - kFirst + 1;
  const Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), cells.width * count, cells.height, 1);
  const GC gc = XCreateGC(display, pixmap, 0, nullptr);
  // A new pixmap has undefined contents, so it is cleared to 0 before the characters are drawn in
  // 1.
  XSetForeground(display, gc, 0);
  XFillRectangle(display, pixmap, gc, 0, 0, cells.width * count, cells.height);
  XSetForeground(display, gc, 1);
  XSetFont(display, gc, font->fid);
  for (char c = kFirst; c <= kLast; ++c)
    XDrawString(display, pixmap, gc, (c - kFirst) * cells.width, font->ascent, &c, 1);
  XImage* drawn = XGetImage(display, pixmap, 0, 0, cells.width * count, cells.height, 1, ZPixmap);
  for (char c = kFirst; drawn != nullptr && c <= kLast; ++c) {
    Cell cell;
    for (int y = 0; y < cells.height; ++y)
      for (int x = 0; x < cells.width; ++x) cell.push_back(XGetPixel(drawn, (c - kFirst) * cells.width + x, y) != 0);
    // When two characters look the same, emplace keeps the first. Space comes first, so a blank
    // cell reads as a space.
    cells.characters.emplace(cell, c);
  }
  if (drawn != nullptr) XDestroyImage(drawn);
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
  XFreeFont(display, font);
  return cells;
}

struct Inked {
  const Image& image;
  uint32_t ink;
  bool At(int x, int y) const { return image.At(x, y) == ink; }
  bool Row(int y) const {
    for (int x = 0; x < image.width; ++x)
      if (At(x, y)) return true;
    return false;
  }
};

// The line whose cells start at (left, top) and repeat to the right edge; nothing when a cell
// is no character or ink lies beside the cells.
std::optional<std::string> ReadCells(const Inked& inked, const CellFont& font, int left, int top) {
  // The division drops a partial cell at the right edge. With a width of 100, left at 3 and cells
  // 6 wide, 16 cells end at 99, and columns 0 to 2 and 99 must then hold no ink.
  const int cellsAcross = (inked.image.width - left) / font.width;
  const int right = left + cellsAcross * font.width;
  for (int y = top; y < top + font.height; ++y)
    for (int x = 0; x < inked.image.width; ++x)
      if ((x < left || x >= right) && inked.At(x, y)) return std::nullopt;
  std::string line;
  for (int x = left; x < right; x += font.width) {
    Cell cell;
    for (int y = top; y < top + font.height; ++y)
      for (int dx = 0; dx < font.width; ++dx) cell.push_back(inked.At(x + dx, y));
    const auto found = font.characters.find(cell);
    if (found == font.characters.end()) return std::nullopt;
    line += found->second;
  }
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> ReadCoreFontText(Display* display, const char* fontName, const Image& image, uint32_t ink) {
  const std::optional<CellFont> font = DrawCharacters(display, fontName);
  if (!font) return {};
  const Inked inked{image, ink};
  std::vector<std::string> lines;
  for (int y = 0; y < image.height;) {
    if (!inked.Row(y)) {
      ++y;
      continue;
    }
    // A line is the run of inked rows, with the gaps inside one cell's height (the dot of an
    // i) taken in.
    const int top = y;
    int bottom = y;
    for (int next = y + 1; next < image.height && next < top + font->height; ++next)
      if (inked.Row(next)) bottom = next;
    y = bottom + 1;
    std::optional<std::string> line;
    // The cell must cover both the top and the bottom inked row. For cells 13 high and ink in rows
    // 20 to 28, its top can lie from 16 to 20.
    for (int cellTop = std::max(0, bottom - font->height + 1); !line && cellTop <= top; ++cellTop)
      for (int left = 0; !line && left < font->width && cellTop + font->height <= image.height; ++left)
        line = ReadCells(inked, *font, left, cellTop);
    lines.push_back(line.value_or("?"));
  }
  return lines;
}
