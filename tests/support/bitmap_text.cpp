#include "tests/support/bitmap_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::optional<GlyphBitmap> ParseGlyph(const std::string& line) {
  std::istringstream fields(line);
  GlyphBitmap glyph{};
  std::string bits;
  if (!(fields >> glyph.width >> glyph.rows >> glyph.xOrigin >> glyph.yOrigin >> glyph.advance >> bits)) return {};
  if (bits == "-") bits.clear();
  if (bits.size() != size_t(glyph.rows) * ((glyph.width + 7) / 8) * 2) return {};
  for (size_t at = 0; at < bits.size(); at += 2)
    glyph.bits.push_back(uint8_t(std::stoul(bits.substr(at, 2), nullptr, 16)));
  return glyph;
}

constexpr uint32_t kInk = 0xFFFFFF;
constexpr uint32_t kPaper = 0x000000;
// glBitmap puts a bitmap's lower-left corner at floor(raster position - origin). Mesa adds this
// much first, so that a raster position a rounding error short of a whole pixel lands on it.
constexpr double kPlacementSlack = 1e-4;

int PixelFloor(double position) { return int(std::floor(position + kPlacementSlack)); }

bool BitSet(const GlyphBitmap& glyph, int column, int row) {
  const size_t rowBytes = (size_t(glyph.width) + 7) / 8;
  return glyph.bits[size_t(row) * rowBytes + size_t(column) / 8] & (0x80 >> (column % 8));
}

// A depth-first search over the texts the area could show. A placed glyph's pixels must all be
// white in the shot; the columns left of where any later glyph can reach are then settled and
// must match exactly. A text is read when the whole area matches.
class Reader {
 public:
  Reader(const Image& shot, const GlyphBitmaps& font, const std::string& alphabet, double rasterY, const Area& area)
      : shot_(shot), font_(font), rasterY_(rasterY), area_(area), drawn_(size_t(area.width) * area.height, 0) {
    for (const char c : alphabet) {
      const GlyphBitmap& glyph = font.glyphs.at(static_cast<unsigned char>(c));
      if (glyph.advance <= 0) continue;  // it would never move the search on
      characters_.push_back(c);
      if (!glyph.bits.empty()) reachLeft_ = std::max(reachLeft_, int(std::ceil(glyph.xOrigin)));
    }
  }

  TextReading Read(double rasterX) {
    if (std::string error = CheckColours(); !error.empty()) return {"", error};
    const int start = Settled(rasterX);
    if (const int column = Mismatch(area_.x, start); column >= 0)
      return {"", "column " + std::to_string(column) + " is not blank before the text starts"};
    Search(rasterX, start, "");
    if (readings_.size() == 1) return {readings_.front(), ""};
    if (readings_.size() > 1)
      return {"", "the area reads as \"" + readings_[0] + "\" and as \"" + readings_[1] + "\""};
    if (stuckColumn_ < 0) return {"", "the area is blank"};
    return {"", "no glyph fits at column " + std::to_string(stuckColumn_) + " after \"" + stuckText_ + "\""};
  }

 private:
  // The leftmost column a glyph drawn from pen or later can reach: those left of it are done.
  int Settled(double pen) const { return PixelFloor(pen) - reachLeft_; }

  bool Ink(int x, int y) const { return shot_.At(x, y) == kInk; }
  int& Drawn(int x, int y) { return drawn_[size_t(y - area_.y) * area_.width + (x - area_.x)]; }

  std::string CheckColours() const {
    if (area_.x < 0 || area_.y < 0 || area_.x + area_.width > shot_.width || area_.y + area_.height > shot_.height)
      return "the area lies outside the " + std::to_string(shot_.width) + "x" + std::to_string(shot_.height) + " shot";
    for (int y = area_.y; y < area_.y + area_.height; ++y)
      for (int x = area_.x; x < area_.x + area_.width; ++x)
        if (const uint32_t pixel = shot_.At(x, y); pixel != kInk && pixel != kPaper) {
          char text[80];
          std::snprintf(text, sizeof text, "pixel (%d, %d) is #%06x, neither white nor black", x, y, pixel);
          return text;
        }
    return "";
  }

  // The first column of [from, to) inside the area where what was drawn differs from the
  // shot; -1 when there is none.
  int Mismatch(int from, int to) {
    for (int x = std::max(from, area_.x); x < std::min(to, area_.x + area_.width); ++x)
      for (int y = area_.y; y < area_.y + area_.height; ++y)
        if ((Drawn(x, y) > 0) != Ink(x, y)) return x;
    return -1;
  }

  // Adds (+1) or takes away (-1) the glyph drawn at pen; false when a pixel it sets is
  // outside the area or black in the shot, and then nothing is changed.
  bool Draw(const GlyphBitmap& glyph, double pen, int change) {
    const int left = PixelFloor(pen - glyph.xOrigin);
    const int bottom = PixelFloor(rasterY_ - glyph.yOrigin);
    for (int pass = change > 0 ? 0 : 1; pass < 2; ++pass)
      for (int row = 0; row < glyph.rows; ++row)
        for (int column = 0; column < glyph.width; ++column) {
          if (!BitSet(glyph, column, row)) continue;
          const int x = left + column;
          const int y = shot_.height - 1 - (bottom + row);
          if (pass == 0) {
            const bool inside = x >= area_.x && x < area_.x + area_.width && y >= area_.y && y < area_.y + area_.height;
            if (!inside || !Ink(x, y)) return false;
          } else {
            Drawn(x, y) += change;
          }
        }
    return true;
  }

  void Search(double pen, int settled, const std::string& text) {
    if (readings_.size() > 1) return;
    if (Mismatch(settled, area_.x + area_.width) < 0) {
      // Characters after this one could only be blank: the shortest text is the reading.
      if (!text.empty()) readings_.push_back(text);
      return;
    }
    if (PixelFloor(pen) > stuckColumn_) {
      stuckColumn_ = PixelFloor(pen);
      stuckText_ = text;
    }
    if (settled >= area_.x + area_.width) return;
    for (const char c : characters_) {
      const GlyphBitmap& glyph = font_.glyphs[static_cast<unsigned char>(c)];
      if (!Draw(glyph, pen, +1)) continue;
      const double next = pen + glyph.advance;
      if (Mismatch(settled, Settled(next)) < 0) Search(next, std::max(settled, Settled(next)), text + c);
      Draw(glyph, pen, -1);
    }
  }

  const Image& shot_;
  const GlyphBitmaps& font_;
  const double rasterY_;
  const Area area_;
  std::vector<int> drawn_;  // per pixel of the area, the glyphs drawn over it
  std::string characters_;
  int reachLeft_ = 0;  // how far left of its pen position a glyph can reach
  std::vector<std::string> readings_;
  int stuckColumn_ = -1;
  std::string stuckText_;
};

}  // namespace

std::optional<GlyphBitmaps> GlyphsInEnvironment(const FontRequest& request, const std::vector<std::string>& environment,
                                                std::string& error) {
  std::vector<std::string> words = environment;
  words.insert(words.end(), {QUENDREL_PRINT_GLYPHS, std::to_string(request.cellHeight), std::to_string(request.weight),
                             request.face});
  std::string command = "env";
  for (const std::string& word : words) command.append(" ").append(Quoted(word));
  const CommandResult result = Shell(command.append(" 2>&1"));
  if (result.status != 0) {
    error = command + " failed with status " + std::to_string(result.status) + ": " + result.output.substr(0, 500);
    return std::nullopt;
  }
  std::optional<GlyphBitmaps> glyphs = ParseGlyphs(result.output, error);
  if (!glyphs) error = command + ": " + error;
  return glyphs;
}

std::optional<GlyphBitmaps> ParseGlyphs(const std::string& printed, std::string& error) {
  std::vector<std::string> lines = Lines(printed);
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  if (lines.size() != 257 || (lines[0] != "builtin 0" && lines[0] != "builtin 1")) {
    error = "not 256 glyphs: " + printed.substr(0, 500);
    return std::nullopt;
  }
  GlyphBitmaps bitmaps{{}, lines[0] == "builtin 1", ""};
  for (size_t code = 0; code < 256; ++code) {
    std::optional<GlyphBitmap> glyph = ParseGlyph(lines[code + 1]);
    if (!glyph) {
      error = "glyph " + std::to_string(code) + " unreadable: " + lines[code + 1];
      return std::nullopt;
    }
    bitmaps.glyphs.push_back(std::move(*glyph));
  }
  return bitmaps;
}

TextReading ReadBitmapText(const Image& shot, const GlyphBitmaps& font, const std::string& alphabet, double rasterX,
                           double rasterY, const Area& area) {
  return Reader(shot, font, alphabet, rasterY, area).Read(rasterX);
}
