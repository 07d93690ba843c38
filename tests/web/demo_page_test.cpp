// The demo in its page, as a person with a browser sees it: Debian's chromium, headless, WebGL
// on SwiftShader, the page served on 127.0.0.1 from the browser build's page/ folder. What
// the page draws is read back from screenshots, the readout exactly with the page's own glyph
// bitmaps; how far the program has come is in the page's state (window.quendrelPage).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/bitmap_text.h"
#include "tests/support/browser_page.h"
#include "tests/support/ocr_words.h"
#include "tests/support/readout.h"
#include "tests/support/screenshots.h"
#include "tests/support/x_server.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using namespace std::chrono_literals;

const std::string kPage = std::string(QUENDREL_WEB_BUILD) + "/page";
constexpr auto kPatience = 120s;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
// A box is drawn as its six faces' outlines: 24 lines, 48 vertices.
constexpr int kVerticesPerBox = 48;
// The readout's rows at the top of the canvas, and the width its text stays within.
constexpr int kReadoutRows = 24, kReadoutColumns = 160;
constexpr const char* kEnded = "Quendrel has ended. Reload the page to start it again.";
// The elements other than the canvas that take room on the page, by tag and id.
constexpr const char* kShownBesideTheCanvas =
    "[...document.body.querySelectorAll('*')].filter((e) => e.id !== 'quendrel' && e.tagName !== 'MAIN' && "
    "e.getBoundingClientRect().width * e.getBoundingClientRect().height > 0).map((e) => e.tagName + '#' + "
    "e.id).join(' ')";
// Whether an element lies wholly in the viewport.
std::string InView(const std::string& selector) {
  return "(() => { const e = document.querySelector('" + selector + "'); if (!e) return false; "
         "const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0 && "
         "r.right <= innerWidth && r.bottom <= innerHeight; })()";
}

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
    return page_->PollUntil("window.quendrelPage?.state === 'running' && window.quendrelPage.presented > 0", kPatience);
  }
  double Number(const std::string& expression) { return std::stod(page_->Evaluate(expression).value_or("-1")); }
  std::string State() { return page_->EvaluateString("window.quendrelPage?.state ?? ''").value_or(""); }
  Image Canvas(const std::string& what) { return shots_.Keep(what, page_->Screenshot("#quendrel")); }
  std::optional<GlyphBitmaps> PageGlyphs(std::string& error) {
    return ParseGlyphs(page_->EvaluateString("UTF8ToString(_webGlyphListing())").value_or(""), error);
  }
  // The readout read exactly with the page's latest glyphs, in the overlay's 640 by 480 space
  // stretched over the backing store; asked again until it shows a rate with a fraction (the
  // first interval closes after half a second of real time), or the patience runs out.
  Reading ReadRate(std::string& error);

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

Reading DemoPage::ReadRate(std::string& error) {
  Reading reading;
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    const std::optional<GlyphBitmaps> glyphs = PageGlyphs(error);
    if (!glyphs) return reading;
    const Image shot = Canvas("readout");
    if (shot.width == 0) break;
    const double x = shot.width / 640.0, y = shot.height / 480.0;
    const TextReading read = ReadBitmapText(shot, *glyphs, kReadoutCharacters, 5 * x, shot.height - 15 * y,
                                            {0, 0, int(kReadoutColumns * x), int(kReadoutRows * y)});
    error = read.error;
    reading = ParseReadout(read.text);
    if (read.error.empty() && reading.rate && *reading.rate > 0 && reading.separator != 0) break;
    std::this_thread::sleep_for(250ms);
  }
  return reading;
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
    // Nothing but the canvas shows while it runs: no frame, caption or buttons drawn around it.
    EXPECT_EQ(page_->EvaluateString(kShownBesideTheCanvas), "");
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
  double previousFrames = Number("window.quendrelPage.presented");
  const bool settles = [&] {
    const auto end = std::chrono::steady_clock::now() + 3 * kPatience;
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(500ms);
      const double frames = Number("window.quendrelPage.presented");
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
    std::string readingError;
    const Reading reading = ReadRate(readingError);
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
  // Under the empty canvas, a line says why it stays empty and how to end it.
  ASSERT_TRUE(page_->PollUntil(InView("#no-webgl"), kPatience));
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#no-webgl').textContent"),
            "WebGL is not available in this browser, so Quendrel has nothing to draw with. Press Esc, or close the "
            "tab, to end it.");
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#no-webgl').parentElement.getAttribute('role')"), "status");
  EXPECT_GT(Number("document.querySelector('#no-webgl').getBoundingClientRect().top"),
            Number("document.querySelector('#quendrel').getBoundingClientRect().bottom") - 1);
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

// A zoom, or the window dragged to a screen of another scaling, changes the device pixel ratio
// while the demo runs: the backing store follows, the readout's glyphs are made at the new DPI,
// and the picture is as sharp and whole as at the start.
TEST_F(DemoPage, FollowsTheDevicePixelRatioWhileItRunsSharpAndWholeWithTheReadoutAtTheNewDpi) {
  ASSERT_TRUE(OpenRunning()) << page_->Error();
  const struct {
    double ratio;
    int width, height, cell;  // the backing store and the readout's cell, in device pixels
  } steps[] = {{1, 640, 480, 12}, {2, 1280, 960, 24}, {1.5, 960, 720, 18}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.ratio);
    ASSERT_TRUE(page_->SetViewport(800, 600, step.ratio)) << page_->Error();
    const std::string size = std::to_string(step.width) + " && c.height === " + std::to_string(step.height);
    ASSERT_TRUE(page_->PollUntil("(() => { const c = document.querySelector('#quendrel'); return c.width === " + size +
                                     "; })()",
                                 kPatience))
        << page_->Evaluate("[document.querySelector('#quendrel').width, document.querySelector('#quendrel').height]")
               .value_or(page_->Error());
    EXPECT_EQ(Number("document.querySelector('#quendrel').clientWidth"), 640) << "the CSS size stays";
    // A few pictures at the new size, the glyphs of the new DPI among them.
    const double presented = Number("window.quendrelPage.presented");
    ASSERT_TRUE(page_->PollUntil("window.quendrelPage.presented > " + std::to_string(presented + 3), kPatience));
    std::string error;
    const std::optional<GlyphBitmaps> glyphs = PageGlyphs(error);
    ASSERT_TRUE(glyphs) << error;
    const GlyphBitmap& zero = glyphs->glyphs['0'];
    EXPECT_GT(zero.rows, step.cell / 2) << "a digit fills most of the cell";
    EXPECT_LT(zero.rows, step.cell);

    const Reading reading = ReadRate(error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(reading.rate.has_value()) << "not a rate: \"" << reading.text << "\"";
    const Image shot = Canvas("at the new ratio");
    ASSERT_EQ(shot.width, step.width) << "one image pixel per device pixel";
    int white = 0;
    EXPECT_EQ(CountOtherThanWhiteAndBlack(Scene(shot), white), 0) << "lines one device pixel wide, unsmoothed";
    EXPECT_GT(white, 1000);
  }
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

// Where the page is narrower than 640 CSS pixels the canvas takes its width, 4:3 kept, its
// backing store the size it is shown at; the end note shows where it is seen.
TEST_F(DemoPage, OnASmallScreenTheCanvasFitsTheWidthAndTheEndNoteIsInView) {
  const struct {
    int width, height;            // the viewport
    int canvasWidth, canvasHeight;  // the canvas in it, 16 pixels from each side
  } cases[] = {{360, 640, 328, 246}, {320, 240, 288, 216}};
  for (const auto& example : cases) {
    SCOPED_TRACE(std::to_string(example.width) + "x" + std::to_string(example.height));
    PageOptions options;
    options.width = example.width;
    options.height = example.height;
    ASSERT_TRUE(OpenRunning(options)) << page_->Error();
    EXPECT_EQ(Number("document.querySelector('#quendrel').clientWidth"), example.canvasWidth);
    EXPECT_EQ(Number("document.querySelector('#quendrel').clientHeight"), example.canvasHeight);
    EXPECT_EQ(Number("document.querySelector('#quendrel').width"), example.canvasWidth);
    EXPECT_EQ(Number("document.querySelector('#quendrel').height"), example.canvasHeight);
    EXPECT_EQ(Number("document.querySelector('#quendrel').getBoundingClientRect().right"), 16 + example.canvasWidth);
    EXPECT_EQ(Number("document.documentElement.scrollWidth"), example.width) << "nothing runs off the right edge";
    const double presented = Number("window.quendrelPage.presented");
    ASSERT_TRUE(page_->PollUntil("window.quendrelPage.presented > " + std::to_string(presented + 3), kPatience));
    const Image shot = Canvas("small");
    ASSERT_EQ(shot.width, example.canvasWidth) << page_->Error();
    int white = 0;
    EXPECT_EQ(CountOtherThanWhiteAndBlack(shot, white), 0);
    EXPECT_GT(white, 200) << "the floor and the cubes, smaller";

    ASSERT_TRUE(page_->Press("Escape"));
    ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'ended'", kPatience)) << State();
    EXPECT_TRUE(page_->PollUntil(InView("#ended"), kPatience))
        << page_->Evaluate("JSON.stringify(document.querySelector('#ended')?.getBoundingClientRect())").value_or("");
    EXPECT_THAT(page_->Errors(), IsEmpty());
  }
}

Image Inverted(Image image) {
  for (uint32_t& pixel : image.pixels) pixel = ~pixel & 0xFFFFFF;
  return image;
}

struct FailureCase {
  const char* name;
  PageOptions options;
  std::string text;                            // in the page's words, above the canvas
  std::vector<std::vector<std::string>> read;  // runs of words read back from a screenshot of them
};

// Every way the page can fail to start says so on the page, where the canvas would be, in a
// live region that interrupts a screen reader, and on the console.
TEST_F(DemoPage, EveryFailedStartIsSaidOnThePageInWordsAndOnTheConsole) {
  PageOptions fromDisk, noModule, noScript, notAModule;
  fromDisk.fromDisk = true;
  noModule.missing = {"quendrel.wasm"};
  noScript.missing = {"quendrel.js"};
  notAModule.substitutes = {{"quendrel.wasm", "quendrel.css"}};
  const FailureCase cases[] = {
      {"opened from disk", fromDisk,
       "Quendrel cannot run from a page opened as a file: the browser does not let such a page load its WebAssembly. "
       "Serve the folder over HTTP instead, for example with \"python3 -m http.server --bind 127.0.0.1 8000\" in it, "
       "then open http://127.0.0.1:8000/.",
       {{"cannot", "run", "from", "page", "opened", "as", "file"}, {"serve", "the", "folder", "over", "http"},
        {"http", "server", "bind"}}},
      {"no module", noModule,
       "Quendrel could not be loaded: quendrel.wasm: the server answered 404 Not Found. Reload the page to try again.",
       {{"could", "not", "be", "loaded"}, {"the", "server", "answered"}, {"not", "found"}}},
      {"no script", noScript,
       "Quendrel could not be loaded: quendrel.js: the server answered 404 Not Found. Reload the page to try again.",
       {{"could", "not", "be", "loaded"}, {"the", "server", "answered"}, {"not", "found"}}},
      {"not a module", notAModule, "Quendrel could not be started: the browser would not run quendrel.wasm (CompileError",
       {{"could", "not", "be", "started"}, {"the", "browser", "would", "not", "run"}}},
  };
  for (const FailureCase& example : cases) {
    SCOPED_TRACE(example.name);
    page_.emplace(kPage, "index.html", example.options);
    const std::string said = "document.querySelector('#problem')?.textContent ?? ''";
    ASSERT_TRUE(page_->PollUntil("(" + said + ").startsWith(" + JsonText(example.text) + ")", kPatience))
        << page_->EvaluateString(said).value_or(page_->Error());
    EXPECT_TRUE(page_->PollUntil(InView("#problem p"), kPatience));
    EXPECT_EQ(page_->EvaluateString("document.querySelector('#problem').getAttribute('role')"), "alert");
    EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.querySelector('#quendrel')).display"), "none");
    EXPECT_EQ(page_->EvaluateString(kShownBesideTheCanvas), "DIV#problem P#") << "the words alone, no loading note";
    const Image words = shots_.Keep("words", page_->Screenshot("#problem"));
    ASSERT_GT(words.width, 0) << page_->Error();
    EXPECT_THAT(Words(ReadTextBlock(Inverted(words))), HoldsRunsInOrder(example.read));
    bool onTheConsole = false;
    for (const std::string& message : page_->Messages())
      onTheConsole |= message.rfind("error: quendrel: " + example.text.substr(0, 40), 0) == 0;
    EXPECT_TRUE(onTheConsole) << testing::PrintToString(page_->Messages());
  }
}

TEST_F(DemoPage, WithoutJavaScriptThePageSaysItNeedsIt) {
  PageOptions options;
  options.javaScript = false;
  page_.emplace(kPage, "index.html", options);
  ASSERT_EQ(page_->Error(), "");
  const Image shot = shots_.Keep("page", page_->Screenshot("main"));
  ASSERT_GT(shot.width, 0) << page_->Error();
  EXPECT_THAT(Words(ReadTextBlock(Inverted(shot))),
              HoldsRunsInOrder(std::vector<std::vector<std::string>>{
                  {"quendrel", "runs", "in", "this", "page", "with", "javascript"}, {"turn", "javascript", "on"}}));
}

// Where neither script runs (not served, or not parsed by an older browser), the page's own HTML
// says what it needs and what to do, where the canvas would be.
TEST_F(DemoPage, WhereItsScriptsDoNotRunThePageItselfSaysWhatItNeedsAndWhatToDo) {
  PageOptions notServed, notParsed;
  notServed.missing = {"page.js", "quendrel.js"};
  notParsed.substitutes = {{"page.js", "quendrel.css"}, {"quendrel.js", "quendrel.css"}};
  const struct {
    const char* name;
    PageOptions options;
  } cases[] = {{"not served", notServed}, {"not parsed", notParsed}};
  for (const auto& example : cases) {
    SCOPED_TRACE(example.name);
    page_.emplace(kPage, "index.html", example.options);
    ASSERT_EQ(page_->Error(), "");
    EXPECT_EQ(page_->EvaluateString(kShownBesideTheCanvas), "P#unscripted");
    EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.querySelector('#quendrel')).display"), "none");
    const Image shot = shots_.Keep("page", page_->Screenshot("main"));
    ASSERT_GT(shot.width, 0) << page_->Error();
    EXPECT_THAT(Words(ReadTextBlock(Inverted(shot))),
                HoldsRunsInOrder(std::vector<std::vector<std::string>>{
                    {"quendrel", "runs", "in", "this", "page", "with", "its", "scripts"},
                    {"could", "not", "load", "or", "run", "them"},
                    {"reload", "the", "page"}}));
  }
}

// On a slow connection the page says that it loads, and how far it has come, until the first
// picture.
TEST_F(DemoPage, OnASlowConnectionALoadingNoteWithProgressShowsUntilTheFirstPicture) {
  PageOptions options;
  options.downloadKbps = 400;
  page_.emplace(kPage, "index.html", options);
  ASSERT_TRUE(page_->PollUntil("(() => { const bar = document.querySelector('#progress'); return !!bar && "
                               "!bar.hidden && bar.value >= 1 && bar.value <= 90; })()",
                               kPatience))
      << page_->Error();
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#loading')?.textContent"), "Loading Quendrel…");
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#loading').parentElement.getAttribute('role')"), "status");
  const Image loading = shots_.Keep("loading", page_->Screenshot("main"));
  ASSERT_GT(loading.width, 0) << page_->Error();
  EXPECT_THAT(Words(ReadTextBlock(Inverted(loading))),
              HoldsRunsInOrder(std::vector<std::vector<std::string>>{{"loading", "quendrel"}}));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage?.presented > 0", 3 * kPatience)) << page_->Error();
  EXPECT_EQ(page_->EvaluateString(kShownBesideTheCanvas), "");
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

// A module whose answer breaks off mid-body, cut by the server or by the page that stops loading
// it, is a failed request, however Chromium names the failure.
TEST_F(DemoPage, AModuleCutOffMidBodyIsAFailedRequest) {
  PageOptions cutByTheServer, stoppedByThePage;
  cutByTheServer.truncated = {"quendrel.wasm"};
  stoppedByThePage.downloadKbps = 400;
  const struct {
    const char* name;
    PageOptions options;
    bool stop;  // the page stops loading once part of the module has come
  } cases[] = {{"cut by the server", cutByTheServer, false}, {"stopped by the page", stoppedByThePage, true}};
  const auto failedModule = AllOf(StartsWith("requestfailed: "), HasSubstr("/quendrel.wasm: net::"));
  for (const auto& example : cases) {
    SCOPED_TRACE(example.name);
    page_.emplace(kPage, "index.html", example.options);
    if (example.stop) {
      ASSERT_TRUE(page_->PollUntil("document.querySelector('#progress')?.value >= 1", kPatience)) << page_->Error();
      ASSERT_EQ(page_->Evaluate("window.stop(); true"), "true");
    }
    ASSERT_TRUE(page_->PollUntil("document.querySelector('#problem p') !== null", kPatience)) << page_->Error();
    std::vector<std::string> errors = page_->Errors();
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!testing::Value(errors, Contains(failedModule)) && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(250ms);
      errors = page_->Errors();
    }
    EXPECT_THAT(errors, Contains(failedModule));
  }
}

// The browser takes the WebGL context away and gives it back: meanwhile nothing is drawn and
// the page says why, while the loop and the world go on; then the scene is drawn again.
TEST_F(DemoPage, ALostContextIsSaidAndTheSceneIsDrawnAgainOnceItIsBackWhileTheLoopGoesOn) {
  ASSERT_TRUE(OpenRunning()) << page_->Error();
  ASSERT_EQ(page_->Evaluate("window.lose = document.querySelector('#quendrel').getContext('webgl')"
                            ".getExtension('WEBGL_lose_context'); window.lose.loseContext(); true"),
            "true");
  ASSERT_TRUE(page_->PollUntil("(document.querySelector('#interrupted')?.textContent ?? '').startsWith("
                               "'Drawing was interrupted by the browser.')",
                               kPatience));
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#interrupted').parentElement.getAttribute('role')"),
            "status");
  const double lostAt = Number("window.quendrelPage.presented");
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.presented > " + std::to_string(lostAt + 20), kPatience))
      << "the loop stopped while the context was away";
  // The browser shows a lost canvas its own way (chromium: white, with a sad face), never the
  // scene, which is nine tenths black.
  const Image lost = Canvas("lost");
  const auto black = std::count(lost.pixels.begin(), lost.pixels.end(), kBlack);
  EXPECT_LT(black, std::ssize(lost.pixels) / 10) << "the scene is not drawn without the context";
  int white = 0;

  ASSERT_EQ(page_->Evaluate("window.lose.restoreContext(); true"), "true");
  ASSERT_TRUE(page_->PollUntil("document.querySelector('#interrupted') === null", kPatience));
  const double restoredAt = Number("window.quendrelPage.presented");
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.presented > " + std::to_string(restoredAt + 3), kPatience));
  const Image drawn = Canvas("restored");
  EXPECT_EQ(CountOtherThanWhiteAndBlack(Scene(drawn), white), 0);
  EXPECT_GT(white, 1000) << "the scene is drawn again";
  std::string error;
  EXPECT_TRUE(ReadRate(error).rate.has_value()) << error << ": the glyph lists came through";
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

// A script error the program does not depend on, a listener of the page that throws, leaves the
// canvas drawing and says nothing on the page; the program's own failure, an exception out of
// its frame, stops the loop and is said where the canvas was.
TEST_F(DemoPage, AStrayScriptErrorLeavesItDrawingWhileAFailureOfTheProgramIsSaid) {
  const struct {
    const char* name;
    const char* error;  // run in the page while the demo runs
    bool stops;
  } cases[] = {
      {"a listener throws",
       "document.body.addEventListener('click', () => { throw new Error('a listener failed'); }, { once: true }); "
       "document.body.click(); true",
       false},
      {"the frame throws",
       "Module.webView.measure = () => { throw new Error('the frame failed'); }; Module.webView.ratio = 0; true", true},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.name);
    ASSERT_TRUE(OpenRunning()) << page_->Error();
    ASSERT_EQ(page_->Evaluate(example.error), "true");
    const std::string said = "document.querySelector('#problem').textContent";
    if (example.stops) {
      ASSERT_TRUE(page_->PollUntil("(" + said + ").startsWith('Quendrel stopped: ')", kPatience))
          << page_->EvaluateString(said).value_or(page_->Error());
      EXPECT_THAT(page_->EvaluateString(said).value_or(""), HasSubstr("the frame failed"));
      EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.querySelector('#quendrel')).display"), "none");
      continue;
    }
    const double presented = Number("window.quendrelPage.presented");
    ASSERT_TRUE(page_->PollUntil("window.quendrelPage.presented > " + std::to_string(presented + 30), kPatience))
        << "the loop stopped";
    EXPECT_EQ(page_->EvaluateString(said), "");
    EXPECT_EQ(page_->EvaluateString(kShownBesideTheCanvas), "");
    EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.querySelector('#quendrel')).visibility"), "visible");
    int white = 0;
    EXPECT_EQ(CountOtherThanWhiteAndBlack(Scene(Canvas("after the error")), white), 0);
    EXPECT_GT(white, 1000) << "the scene is still drawn";
    EXPECT_THAT(page_->Errors(), ElementsAre(HasSubstr("a listener failed")));
  }
}

// A screen at a high refresh rate, or none at all, sends animation frames as fast as the page
// returns them: the frame timer still lets at most one frame through per 15 ms, and the main
// thread does not spin waiting for it. The bounds leave room for a busy machine.
TEST_F(DemoPage, AnimationFramesWithoutLimitRunAtMostSeventyFramesASecondWithoutSpinning) {
  PageOptions options;
  options.arguments = {"--disable-frame-rate-limit", "--disable-gpu-vsync"};
  ASSERT_TRUE(OpenRunning(options)) << page_->Error();
  const std::optional<ThreadTime> start = page_->MainThreadTime();
  const double presentedAtStart = Number("window.quendrelPage.presented");
  const double framesAtStart = Number("window.quendrelPage.frames");
  std::this_thread::sleep_for(4s);
  const std::optional<ThreadTime> end = page_->MainThreadTime();
  const double presented = Number("window.quendrelPage.presented") - presentedAtStart;
  const double frames = Number("window.quendrelPage.frames") - framesAtStart;
  ASSERT_TRUE(start && end) << page_->Error();
  const double seconds = end->clockSeconds - start->clockSeconds;
  const double busy = (end->taskSeconds - start->taskSeconds) / seconds;
  EXPECT_LE(presented / seconds, 70) << presented << " pictures in " << seconds << " s";
  EXPECT_GT(presented, 0);
  EXPECT_GT(frames, presented) << "the animation frames came faster than the timer lets frames through";
  // Spinning in the frame timer keeps it busy all but the drawing's gaps: 97 % and more on a
  // quiet machine, 83 % and more on one whose load is six times its cores; the drawing alone
  // took 40 to 65 % there.
  EXPECT_LT(busy, 0.8) << "the main thread was busy " << busy * 100 << " % of the time";
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

// A host that sends a strict Content-Security-Policy: no inline script or style, no data: URL,
// no eval but WebAssembly's. The page runs with no violation, its icons load, and nothing is
// missing.
TEST_F(DemoPage, UnderAStrictContentSecurityPolicyItRunsWithoutAViolationOrAMissingFile) {
  PageOptions options;
  options.headers = {{"Content-Security-Policy",
                      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"}};
  ASSERT_TRUE(OpenRunning(options)) << page_->Error();
  EXPECT_EQ(page_->EvaluateString("getComputedStyle(document.body).backgroundColor"), "rgb(32, 32, 32)")
      << "the style sheet applies";
  EXPECT_EQ(page_->Evaluate("Promise.all([...document.querySelectorAll('link[rel=icon]')].map((link) => {"
                            "  const image = new Image(); image.src = link.href;"
                            "  return image.decode().then(() => image.naturalWidth); }))"),
            "[48,48]");
  std::string error;
  EXPECT_TRUE(ReadRate(error).rate.has_value()) << error;
  ASSERT_TRUE(page_->Press("Escape"));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'ended'", kPatience));
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

// What a screen reader finds: the canvas as an image named for what it shows, and the end note
// in a polite live region, announced when it comes.
TEST_F(DemoPage, AScreenReaderFindsTheCanvasByWhatItShowsAndHearsTheEndNote) {
  ASSERT_TRUE(OpenRunning()) << page_->Error();
  EXPECT_THAT(page_->AccessibilityNodes(),
              Contains("image|Quendrel: a floor slab and a column of cubes that fall, bounce and settle, drawn as "
                       "white outlines on black, with the frame rate in the top-left corner|"));
  ASSERT_TRUE(page_->Press("Escape"));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'ended'", kPatience));
  EXPECT_THAT(page_->AccessibilityNodes(), Contains(std::string("StaticText|") + kEnded + "|polite"));
}

// The README names Firefox: Debian's Firefox ESR, with a window on a private Xvfb with Mesa
// (headless it offers no WebGL here), driven over WebDriver BiDi, shows the same picture, the
// readout read exactly with its own glyphs, and ends on Esc.
TEST_F(DemoPage, InFirefoxTheSceneTheReadoutAndEscAreAsInChromium) {
  XServer server(XServerOptions{.windowManager = false});
  ASSERT_FALSE(server.Name().empty()) << "no Xvfb";
  PageOptions options;
  options.browser = "firefox";
  options.environment = {"DISPLAY=" + server.Name()};
  ASSERT_TRUE(OpenRunning(options)) << page_->Error();
  const double presented = Number("window.quendrelPage.presented");
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.presented > " + std::to_string(presented + 30), kPatience));
  const Image shot = Canvas("firefox");
  ASSERT_EQ(shot.width, 640) << page_->Error();
  int white = 0;
  EXPECT_EQ(CountOtherThanWhiteAndBlack(Scene(shot), white), 0);
  EXPECT_GT(white, 1000);
  std::string error;
  const Reading reading = ReadRate(error);
  EXPECT_EQ(error, "");
  ASSERT_TRUE(reading.rate.has_value()) << "not a rate: \"" << reading.text << "\"";
  EXPECT_GT(*reading.rate, 0);
  EXPECT_LE(*reading.rate, kHonestRateCap);
  ASSERT_TRUE(page_->Press("Escape"));
  ASSERT_TRUE(page_->PollUntil("window.quendrelPage.state === 'ended'", kPatience)) << State();
  EXPECT_EQ(page_->EvaluateString("document.querySelector('#ended')?.textContent ?? ''"), kEnded);
  EXPECT_EQ(Number("window.quendrelPage.contexts"), 0);
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

}  // namespace
