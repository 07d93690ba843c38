#include "platform/web/font_bitmaps.h"

#include <emscripten.h>
#include <emscripten/console.h>

#include <vector>

#include "platform/backend.h"
#include "platform/web/web_state.h"

namespace {

// A character no font has: it draws the face's missing-glyph box, as the codes that name no
// printable character do elsewhere.
constexpr char32_t kMissingCharacter = 0xFFFF;

// Prepares a canvas to draw the font's glyphs one by one, the pen at a whole pixel with room
// around it for glyphs that reach past their cell. Returns the canvas's area in pixels; 0 when
// there is no page, no 2D canvas, or the canvas draws no digit in the font (no font at all).
EM_JS(int, webOpenGlyphCanvas, (const char* face, int weight, int italic, int height), {
  if (typeof document === "undefined") return 0;
  const canvas = document.createElement("canvas");
  const context = canvas.getContext("2d", {willReadFrequently : true});
  if (!context) return 0;
  // The face's name as a CSS string: a JSON string is one.
  const name = UTF8ToString(face);
  const style = (italic ? "italic " : "") + (weight > 0 ? weight : 400) + " ";
  const families = (name ? JSON.stringify(name) + ", " : "") + "sans-serif";
  let em = -height;
  if (height > 0) {
    context.font = style + "1000px " + families;
    const reference = context.measureText("0");
    const cell = reference.fontBoundingBoxAscent + reference.fontBoundingBoxDescent;
    em = cell > 0 ? Math.max(1, Math.round(height * 1000 / cell)) : height;
  }
  const font = style + em + "px " + families;
  context.font = font;
  const metrics = context.measureText("0");
  const ascent = Math.ceil(metrics.fontBoundingBoxAscent || em);
  const descent = Math.ceil(metrics.fontBoundingBoxDescent || em / 2);
  canvas.width = 5 * em;
  canvas.height = ascent + descent + 2 * em;
  // A canvas given a size starts afresh.
  context.font = font;
  context.fillStyle = "#fff";
  context.textBaseline = "alphabetic";
  const glyphs = {context, width : canvas.width, height : canvas.height, penX : 2 * em, baseline : em + ascent};
  context.fillText("0123456789", 0, glyphs.baseline);
  const probe = context.getImageData(0, 0, glyphs.width, glyphs.height).data;
  if (!probe.some((value, index) => index % 4 == 3 && value >= 128)) return 0;
  Module.webGlyphCanvas = glyphs;
  return glyphs.width * glyphs.height;
});

// Draws one character and writes its lit pixels (alpha at least one half) into bits, rows
// bottom-up as glBitmap takes them, and into metrics its width, rows, the left column and
// the top row from the pen and the baseline (up), and its rounded advance.
EM_JS(void, webDrawGlyph, (int character, int* metrics, unsigned char* bits), {
  const glyphs = Module.webGlyphCanvas;
  const context = glyphs.context;
  const width = glyphs.width;
  const text = String.fromCodePoint(character);
  context.clearRect(0, 0, width, glyphs.height);
  context.fillText(text, glyphs.penX, glyphs.baseline);
  const pixels = context.getImageData(0, 0, width, glyphs.height).data;
  const lit = (x, y) => pixels[(y * width + x) * 4 + 3] >= 128;
  let left = width, right = -1, top = glyphs.height, bottom = -1;
  for (let y = 0; y < glyphs.height; ++y)
    for (let x = 0; x < width; ++x)
      if (lit(x, y)) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
  const columns = right < 0 ? 0 : right - left + 1;
  const rows = right < 0 ? 0 : bottom - top + 1;
  const rowBytes = (columns + 7) >> 3;
  HEAPU8.fill(0, bits, bits + rowBytes * rows);
  for (let row = 0; row < rows; ++row)
    for (let column = 0; column < columns; ++column)
      if (lit(left + column, bottom - row)) HEAPU8[bits + row * rowBytes + (column >> 3)] |= 0x80 >> (column & 7);
  HEAP32.set([ columns, rows, left - glyphs.penX, glyphs.baseline - top, Math.round(context.measureText(text).width) ],
             metrics >> 2);
});

GlyphBitmap DrawGlyph(uint32_t code, std::vector<uint8_t>& scratch) {
  const char32_t character = Windows1252Character(code);
  int32_t metrics[5];
  webDrawGlyph(int(character != 0 ? character : kMissingCharacter), metrics, scratch.data());
  const auto [width, rows, left, top, advance] = metrics;
  const size_t bytes = size_t(rows) * ((size_t(width) + 7) / 8);
  GlyphBitmap glyph{width, rows, float(-left), float(rows - top), float(advance),
                    std::vector<uint8_t>(scratch.begin(), scratch.begin() + std::ptrdiff_t(bytes))};
  DropBlankBitmap(glyph);
  return glyph;
}

}  // namespace

std::optional<GlyphBitmaps> webRenderGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count) {
  if (font.height == 0) return std::nullopt;
  const int area = webOpenGlyphCanvas(font.faceName.c_str(), font.weight, font.italic, font.height);
  if (area == 0) return BuiltinGlyphBitmaps(first, count, "");
  // A glyph's rows take at most one byte per pixel of the canvas.
  std::vector<uint8_t> scratch(static_cast<size_t>(area));
  GlyphBitmaps bitmaps{{}, false, ""};
  for (uint32_t code = first; code < first + count; ++code) bitmaps.glyphs.push_back(DrawGlyph(code, scratch));
  return bitmaps;
}

// The page says which glyphs its lists hold, for a test to read its text with them.
bool platformGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count, GlyphBitmaps& glyphs) {
  std::optional<GlyphBitmaps> rendered = webRenderGlyphBitmaps(font, first, count);
  if (!rendered) return false;
  glyphs = std::move(*rendered);
  webState.glyphListing = GlyphListing(glyphs);
  return true;
}

void platformAnnounceBuiltinFont(const GlyphBitmaps&) {
  emscripten_console_warn("quendrel: the canvas draws no text; text is drawn in the built-in bitmap font.");
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* webGlyphListing() { return webState.glyphListing.c_str(); }
