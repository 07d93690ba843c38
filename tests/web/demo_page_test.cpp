// The demo in its page, as a person with a browser sees it: Debian's chromium, headless, WebGL
// on SwiftShader, the page served on 127.0.0.1 from the browser build's page/ folder. What
// the page draws is read back from screenshots, the readout exactly with the page's own glyph
// bitmaps; how far the program has come is in the page's state (window.quendrelPage).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/bitmap_text.h"
#include "tests/support/browser_page.h"
#include "tests/support/readout.h"
#include "tests/support/screenshots.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using namespace std::chrono_literals;

const std::string kPage = std::string(QUENDREL_WEB_BUILD) + "/page";
constexpr auto kPatience = 120s;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
// A box is drawn as its six faces' outlines: 24 lines, 48 vertices.
constexpr int kVerticesPerBox = 48;
// The readout's rows at the top of the canvas, and the width its text stays within.
constexpr int kReadoutRows = 24, kReadoutColumns = 160;
constexpr const char* kEnded = "Quendrel has ended. Reload the page to start it again.";

class DemoPage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kPage + "/quendrel.wasm"))
        << kPage << " has no page: build the browser tree first (scripts/test web)";
  }
  void TearDown() override { shots_.SaveIfFailed(); }

  // Opens the page; true once the program has run a frame.
  bool OpenRunning(const PageOptions& options = {}) {
    page_.emplace(kPage, "index.html", options);
    return page_->PollUntil("window.quendrelPage?.state === 'running' && window.quendrelPage.frames > 0", kPatience);
  }
  double Number(const std::string& expression) { return std::stod(page_->Evaluate(expression).value_or("-1")); }
  std::string State() { return page_->EvaluateString("window.quendrelPage?.state ?? ''").value_or(""); }
  Image Canvas(const std::string& what) { return shots_.Keep(what, page_->Screenshot("#quendrel")); }

  std::optional<BrowserPage> page_;
  Screenshots shots_;
};

// The picture below the readout.
Image Scene(const Image& canvas) { return Crop(canvas, 0, kReadoutRows, canvas.width, canvas.height - kReadoutRows); }

int CountOtherThanWhiteAndBlack(const Image& image, int& white) {
  int other = 0;
  white = 0;
  for (const uint32_t pixel : image.pixels) {
    white += pixel == kWhite;
    other += pixel != kWhite && pixel != kBlack;
  }
  return other;
}


TEST_F(DemoPage, TheWindowIsACanvasOf640By480CssPixelsInAPageCalledQuendrelSharpAtThePixelRatio) {
  const struct {
    double ratio;
    int backingWidth, backingHeight;
  } cases[] = {{1, 640, 480}, {2, 1280, 960}};
  for (const auto& example : cases) {
    SCOPED_TRACE(example.ratio);
    PageOptions options;
    options.deviceScaleFactor = example.ratio;
    ASSERT_TRUE(OpenRunning(options)) << page_->Error();
    EXPECT_EQ(page_->EvaluateString("document.title"), "Quendrel");
    EXPECT_EQ(Number("document.querySelector('#quendrel').clientWidth"), 640);
    EXPECT_EQ(Number("document.querySelector('#quendrel').clientHeight"), 480);
    EXPECT_EQ(Number("document.querySelector('#quendrel').width"), example.backingWidth);
    EXPECT_EQ(Number("document.querySelector('#quendrel').height"), example.backingHeight);
    // Nothing but the canvas: no frame, caption or buttons drawn around it.
    EXPECT_EQ(Number("document.body.querySelectorAll('*:not(script)').length"), 1);
    EXPECT_THAT(page_->Errors(), IsEmpty());
  }
}

TEST_F(DemoPage, DrawsTheFloorAndSixToFifteenCubesInWhiteOnBlackThatFallAndSettle) {
  ASSERT_TRUE(OpenRunning()) << page_->Error();
  const int boxes = int(Number("window.quendrelPage.lineVertices")) / kVerticesPerBox;
  EXPECT_EQ(int(Number("window.quendrelPage.lineVertices")) % kVerticesPerBox, 0);
  EXPECT_GE(boxes - 1, 6) << "the floor and the cubes";
  EXPECT_LE(boxes - 1, 15);

  const Image first = Scene(Canvas("start"));
  ASSERT_EQ(first.width, 640) << page_->Error();
  // Settled once two pictures the same are at least a few dozen frames apart: on a busy
  // machine, pictures a moment apart may show one frame twice.
  constexpr double kFramesApart = 30;
  Image previous = first, settled;
  double previousFrames = Number("window.quendrelPage.frames");
  const bool settles = [&] {
    const auto end = std::chrono::steady_clock::now() + 3 * kPatience;
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(500ms);
      const double frames = Number("window.quendrelPage.frames");
      if (frames - previousFrames < kFramesApart) continue;
      const Image next = Scene(Canvas("settling"));
      if (next.width != 0 && next.pixels == previous.pixels) {
        settled = next;
        return true;
      }
      previous = next;
      previousFrames = frames;
    }
    return false;
  }();
  ASSERT_TRUE(settles) << "the picture never came to rest";
  EXPECT_NE(first.pixels, settled.pixels) << "nothing fell";
  int white = 0;
  EXPECT_EQ(CountOtherThanWhiteAndBlack(settled, white), 0) << "lines are drawn white, unsmoothed, on black";
  EXPECT_GT(white, 1000) << "the floor and the cubes have outlines";
  EXPECT_EQ(int(Number("window.quendrelPage.lineVertices")), boxes * kVerticesPerBox) << "no body came or went";
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

TEST_F(DemoPage, TheReadoutReadsExactlyWithThePagesGlyphsAndShowsARateAboveZeroWithTheLocalesSeparator) {
  const struct {
    const char* lang;
    char separator;
  } cases[] = {{"en-US", '.'}, {"de-DE", ','}};
  for (const auto& example : cases) {
    SCOPED_TRACE(example.lang);
    PageOptions options;
    options.lang = example.lang;
    ASSERT_TRUE(OpenRunning(options)) << page_->Error();
    std::string error;
    const std::optional<GlyphBitmaps> glyphs =
        ParseGlyphs(page_->EvaluateString("UTF8ToString(_webGlyphListing())").value_or(""), error);
    ASSERT_TRUE(glyphs) << error;
    // The first interval closes after half a second of real time; then a rate with a fraction.
    Reading reading;
    std::string readingError;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
      const Image shot = Canvas("readout");
      if (shot.width == 0) break;
      const TextReading read =
          ReadBitmapText(shot, *glyphs, kReadoutCharacters, 5, 480 - 15, {0, 0, kReadoutColumns, kReadoutRows});
      readingError = read.error;
      reading = ParseReadout(read.text);
      if (read.error.empty() && reading.rate && *reading.rate > 0 && reading.separator != 0) break;
      std::this_thread::sleep_for(250ms);
    }
    EXPECT_EQ(readingError, "");
    ASSERT_TRUE(reading.rate.has_value()) << "not a rate: \"" << reading.text << "\"";
    EXPECT_GT(*reading.rate, 0) << reading.text;
    EXPECT_LE(*reading.rate, kHonestRateCap) << reading.text;
    EXPECT_EQ(reading.separator, example.separator) << reading.text;
    EXPECT_THAT(page_->Errors(), IsEmpty());
  }
}

TEST_F(DemoPage, EscEndsItAfterTheTeardownTheLoopStopsAndThePageSaysSo) {
  ASSERT_TRUE(OpenRunning()) << page_->Error();
  EXPECT_EQ(Number("window.quendrelPage.contexts"), 1);
  EXPECT_EQ(Number("window.quendrelPage.deviceContexts"), 1);
  ASSERT_TRUE(page_->Press("Escape"));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'ended'", kPatience)) << State();
  // The form's teardown released the context and the device context before the loop stopped.
  EXPECT_EQ(Number("window.quendrelPage.contexts"), 0);
  EXPECT_EQ(Number("window.quendrelPage.deviceContexts"), 0);
  const double frames = Number("window.quendrelPage.frames");
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Number("window.quendrelPage.frames"), frames) << "the loop still runs";
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#ended')?.textContent ?? ''"), kEnded);
  EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.querySelector('#quendrel')).visibility"), "hidden");
  EXPECT_THAT(page_->Messages(), Contains(std::string("log: quendrel: ") + kEnded));
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

TEST_F(DemoPage, WithoutWebGLTheErrorBoxComesFirstThenAfterOkTheEmptyCanvasThenEscEndsIt) {
  PageOptions options;
  options.arguments = {"--disable-webgl"};
  page_.emplace(kPage, "index.html", options);
  ASSERT_TRUE(page_->PollUntil("document.querySelector('dialog')?.open === true", kPatience)) << page_->Error();
  EXPECT_EQ(page_->EvaluateString("document.querySelector('dialog h1').textContent"), "Quendrel");
  EXPECT_THAT(page_->EvaluateString("document.querySelector('dialog p').textContent").value_or(""),
              HasSubstr("No WebGL context could be made on the canvas \"#quendrel\""));
  EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.querySelector('#quendrel')).visibility"), "hidden")
      << "the window waits behind the box";
  // While the box is open its keys are its own: Esc closes it, as OK does, and nothing more.
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage?.state === 'box'", kPatience));
  ASSERT_TRUE(page_->Press("Escape"));
  ASSERT_TRUE(page_->PollUntil("document.querySelector('dialog') === null", kPatience));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'running' && window.quendrelPage.frames > 2", kPatience))
      << State();
  EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.querySelector('#quendrel')).visibility"), "visible");
  const Image shot = Canvas("empty");
  ASSERT_EQ(shot.width, 640) << page_->Error();
  int white = 0;
  CountOtherThanWhiteAndBlack(shot, white);
  EXPECT_EQ(white, 0) << "nothing is drawn without a context";
  EXPECT_EQ(Number("window.quendrelPage.contexts"), 0);

  ASSERT_TRUE(page_->Press("Escape"));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'ended'", kPatience)) << State();
  EXPECT_EQ(Number("window.quendrelPage.deviceContexts"), 0);
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#ended')?.textContent ?? ''"), kEnded);
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

TEST_F(DemoPage, OkClosesTheBoxAsEscDoes) {
  PageOptions options;
  options.arguments = {"--disable-webgl"};
  page_.emplace(kPage, "index.html", options);
  ASSERT_TRUE(page_->PollUntil("document.querySelector('dialog')?.open === true", kPatience)) << page_->Error();
  // OK has the focus: Enter presses it.
  ASSERT_TRUE(page_->Press("Enter"));
  ASSERT_TRUE(page_->PollUntil("document.querySelector('dialog') === null", kPatience));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'running' && window.quendrelPage.frames > 2", kPatience))
      << State();
  ASSERT_TRUE(page_->Press("Escape"));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'ended'", kPatience)) << State();
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

}  // namespace
