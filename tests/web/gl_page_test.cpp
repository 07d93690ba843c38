// The GL subset in a real page: Debian's chromium, headless, WebGL on SwiftShader. A test page
// (tests/web/gl_page.cpp) draws known lines and known text through the `gl` table; the picture
// is read back from a screenshot: white on black only, the lines where GL puts them, the text
// read exactly with the page's own glyph bitmaps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bitmap_text.h"
#include "tests/support/browser_page.h"
#include "tests/support/screenshots.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using namespace std::chrono_literals;

constexpr int kWidth = 640, kHeight = 480;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
const std::string kPages = std::string(QUENDREL_WEB_BUILD) + "/pages";

class GLPage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kPages + "/gl/gl_page.wasm"))
        << kPages << "/gl has no test page: build the browser tree first (scripts/test web)";
  }
  void TearDown() override { shots_.SaveIfFailed(); }

  // Opens the page and waits until it has drawn or failed; its state then.
  std::string Open(const std::string& path, const PageOptions& options = {}) {
    page_.emplace(kPages, path, options);
    if (!page_->PollUntil("window.glPage !== undefined", 60s)) return "";
    return page_->EvaluateString("window.glPage.state").value_or("");
  }
  std::string Detail() { return page_->EvaluateString("window.glPage.detail").value_or(""); }
  std::optional<GlyphBitmaps> Glyphs() {
    std::string error;
    std::optional<GlyphBitmaps> glyphs = ParseGlyphs(page_->EvaluateString("window.glPage.glyphs").value_or(""), error);
    EXPECT_TRUE(glyphs) << error;
    return glyphs;
  }

  std::optional<BrowserPage> page_;
  Screenshots shots_;
};

// The pixels a line must light, and those at its ends that it may light: GL's rule for where
// a line starts and stops leaves the end pixels to the implementation.
struct ExpectedLine {
  std::vector<std::pair<int, int>> inner, ends;  // screenshot coordinates, y down
};

std::vector<ExpectedLine> KnownLines() {
  std::vector<ExpectedLine> lines(3);
  const auto down = [](int y) { return kHeight - 1 - y; };
  for (int x = 99; x <= 300; ++x) (x >= 101 && x <= 298 ? lines[0].inner : lines[0].ends).push_back({x, down(100)});
  for (int y = 49; y <= 250; ++y) (y >= 51 && y <= 248 ? lines[1].inner : lines[1].ends).push_back({400, down(y)});
  for (int i = -1; i <= 100; ++i)
    (i >= 1 && i <= 98 ? lines[2].inner : lines[2].ends).push_back({450 + i, down(300 + i)});
  return lines;
}

struct TextArea {
  const char* text;
  const char* alphabet;
  double rasterX, rasterY;  // window coordinates, y up
  Area area;                // screenshot coordinates
};

// The readout at (5, 15) of the 640 by 480 overlay space, and a line of text at (20, 300).
const TextArea kTexts[] = {
    {"62.5 fps", "0123456789., fps", 5, 465, {0, 0, 160, 30}},
    {"Quendrel 0123456789", "Quendrl 0123456789", 20, 180, {15, 284, 230, 26}},
};

bool Inside(const Area& area, int x, int y) {
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

TEST_F(GLPage, DrawsKnownLinesAndTextWhiteOnBlackAndTheTextReadsExactly) {
  ASSERT_EQ(Open("gl/index.html"), "drawn") << Detail() << page_->Error();
  const Image& shot = shots_.Keep("canvas", page_->Screenshot("#quendrel"));
  ASSERT_EQ(shot.width, kWidth) << page_->Error();
  ASSERT_EQ(shot.height, kHeight);

  std::set<std::pair<int, int>> mayBeWhite;
  for (const ExpectedLine& line : KnownLines()) {
    for (const auto& [x, y] : line.inner) EXPECT_EQ(shot.At(x, y), kWhite) << "line pixel (" << x << ", " << y << ")";
    mayBeWhite.insert(line.inner.begin(), line.inner.end());
    mayBeWhite.insert(line.ends.begin(), line.ends.end());
  }
  int strayPixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t pixel = shot.At(x, y);
      ASSERT_TRUE(pixel == kWhite || pixel == kBlack) << "(" << x << ", " << y << ") is #" << std::hex << pixel;
      bool text = false;
      for (const TextArea& area : kTexts) text |= Inside(area.area, x, y);
      if (pixel == kWhite && !text && !mayBeWhite.count({x, y})) ++strayPixels;
    }
  EXPECT_EQ(strayPixels, 0) << "white pixels off the lines and the text";

  const std::optional<GlyphBitmaps> glyphs = Glyphs();
  ASSERT_TRUE(glyphs);
  EXPECT_FALSE(glyphs->builtin) << "the browser has fonts";
  for (const TextArea& expected : kTexts) {
    const TextReading reading =
        ReadBitmapText(shot, *glyphs, expected.alphabet, expected.rasterX, expected.rasterY, expected.area);
    EXPECT_EQ(reading.text, expected.text) << reading.error;
  }
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

TEST_F(GLPage, TheCanvasDrawsTheFacesGlyphsAndItsMissingGlyphBoxForCodesWithNoCharacter) {
  ASSERT_EQ(Open("gl/index.html"), "drawn") << Detail() << page_->Error();
  const std::optional<GlyphBitmaps> glyphs = Glyphs();
  ASSERT_TRUE(glyphs);
  const auto same = [&](unsigned a, unsigned b) {
    const GlyphBitmap &first = glyphs->glyphs[a], &second = glyphs->glyphs[b];
    return first.width == second.width && first.rows == second.rows && first.bits == second.bits &&
           first.advance == second.advance;
  };
  // The controls, DEL and the unassigned codes draw one box, with ink and an advance.
  const GlyphBitmap& box = glyphs->glyphs[1];
  EXPECT_GT(box.rows, 0);
  EXPECT_GT(box.advance, 0);
  for (const unsigned code : {0u, 9u, 31u, 127u, 0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) EXPECT_TRUE(same(code, 1)) << code;
  // Printable characters are their own: a digit is no box, the euro sign (0x80) no dollar.
  EXPECT_FALSE(same('8', 1));
  EXPECT_FALSE(same(0x80, '$'));
  EXPECT_FALSE(same(0x80, 1));
  // A space draws nothing and moves on.
  EXPECT_EQ(glyphs->glyphs[' '].rows, 0);
  EXPECT_GT(glyphs->glyphs[' '].advance, 0);
  // A 12-pixel cell: the digits stand about nine pixels high, none more than twelve.
  EXPECT_GE(glyphs->glyphs['8'].rows, 6);
  EXPECT_LE(glyphs->glyphs['8'].rows, 12);
}

TEST_F(GLPage, WithWebGLTurnedOffTheErrorSaysSo) {
  PageOptions options;
  options.arguments = {"--disable-webgl"};
  ASSERT_EQ(Open("gl/index.html", options), "failed") << page_->Error();
  const std::string detail = Detail();
  EXPECT_THAT(detail, StartsWith("System Error. Code: "));
  EXPECT_THAT(detail, HasSubstr("\nNo WebGL context could be made on the canvas \"#quendrel\": the browser has "
                                "WebGL turned off, or cannot give it here."));
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

TEST_F(GLPage, ACanvasThePageDoesNotHaveIsNamedInTheError) {
  const struct {
    const char* query;
    const char* says;
  } cases[] = {{"%23missing", "No WebGL context could be made: the page has no canvas \"#missing\"."},
               {"body", "No WebGL context could be made: \"body\" names no canvas of the page."}};
  for (const auto& example : cases) {
    SCOPED_TRACE(example.query);
    ASSERT_EQ(Open(std::string("gl/index.html?canvas=") + example.query), "failed") << page_->Error();
    EXPECT_THAT(Detail(), HasSubstr(example.says));
  }
}

TEST_F(GLPage, WithNoFontTheBuiltInFontDrawsTheReadoutAndTheConsoleSaysSo) {
  PageOptions options;
  options.environment = {std::string("FONTCONFIG_FILE=") + QUENDREL_NO_FONTS_CONFIG};
  ASSERT_EQ(Open("gl/index.html", options), "drawn") << Detail() << page_->Error();
  const std::optional<GlyphBitmaps> glyphs = Glyphs();
  ASSERT_TRUE(glyphs);
  EXPECT_TRUE(glyphs->builtin);
  const Image& shot = shots_.Keep("canvas", page_->Screenshot("#quendrel"));
  ASSERT_EQ(shot.width, kWidth) << page_->Error();
  const TextArea& readout = kTexts[0];
  const TextReading reading =
      ReadBitmapText(shot, *glyphs, readout.alphabet, readout.rasterX, readout.rasterY, readout.area);
  EXPECT_EQ(reading.text, readout.text) << reading.error;
  EXPECT_THAT(page_->Messages(), Contains(HasSubstr("quendrel: the canvas draws no text; text is drawn in the "
                                                   "built-in bitmap font.")));
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

}  // namespace
