// The Windows program, quendrel.exe, under Wine on a private X server with a window manager,
// seen from outside as on Linux. Wine draws the window's frame itself (the test prefix says so
// in its registry), so the X window is the whole Windows window, frame and caption included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms.h"
#include "tests/platform/conformance/conformance.h"
#include "tests/support/bitmap_text.h"
#include "tests/support/ocr_words.h"
#include "tests/support/table_case.h"
#include "tests/support/wine_fixture.h"
#include "tests/support/x_tools.h"

namespace {

const std::string kWindowsBuild = QUENDREL_WINDOWS_BUILD;
const std::string kPrefix = kWindowsBuild + "/wine-prefix";
// The main window's window class.
constexpr const char* kFormClass = "QuendrelForm";

// The readout: a baseline at (5, 15) in a 640 by 480 space from the top-left corner, stretched
// over the window, in a 12-pixel font at 96 DPI; what it can hold, with a full stop as the
// decimal separator of the prefix's locale.
constexpr const char* kReadoutCharacters = "0123456789.fps ";
constexpr int kReadoutCellHeight = 12;
// The timer lets a frame through at most every 15 ms, so an interval of E >= 500 ms holds at
// most E / 15 + 1 frames: no readout can honestly exceed 1000/15 + 1000/500 fps.
constexpr double kCap = 1000.0 / 15.0 + 1000.0 / 500.0;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Wine draws OpenGL into an X window of its own over the client area; None before the
// program has made a rendering context for the window.
Window DrawingSurface(Display* display, Window window) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
  const Window surface = count == 1 ? children[0] : None;
  if (children) XFree(children);
  return surface;
}

int WhitePixels(const Image& image) {
  return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFu));
}

// The build's own quendrel.exe, in the build's prefix unless another is given.
class WineWindow : public OnWineDesktop {
 protected:
  explicit WineWindow(XServerOptions options = {}, const std::string& prefix = kPrefix)
      : OnWineDesktop(prefix, options) {}

  void SetUp() override {
    ASSERT_TRUE(Exists(kWindowsBuild + "/quendrel.exe") && Exists(prefix_))
        << "no Windows build with its Wine prefix in " << kWindowsBuild << ": run scripts/test windows";
    OnWineDesktop::SetUp();
  }

  // With the prefix's environment and then the entries given.
  void Start(const std::vector<std::string>& environment = {}) {
    OnWineDesktop::Start(kWindowsBuild + "/quendrel.exe", {}, environment);
  }

  // A Windows program of the build run to its end on the test's display.
  CommandResult RunToEnd(const std::string& program, const std::string& arguments = "") {
    return OnWineDesktop::RunToEnd(kWindowsBuild + "/" + program, arguments);
  }

  // The window framework's conformance suite, on the test's display: every case passes, and
  // only the roads Windows lacks (kWin32Offers) are skipped. gtest says PASSED over skipped
  // and failed cases too, so its other summary lines are read.
  void ExpectConformance() {
    const CommandResult run = RunToEnd("conformance_test.exe");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("[  PASSED  ]")) << run.output;
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("[  FAILED  ]"))) << run.output;
    std::set<std::string> absent, skipped;
    for (const conformance::CloseRoad& row : conformance::kCloseRoads)
      if (!conformance::kWin32Offers.Has(row.road))
        absent.insert(std::string("Framework/CloseRoads.EndTheLoopWithOneDestruction/") + row.name);
    const std::regex skippedCase(R"(\[  SKIPPED \] (\S+)( \(\d+ ms\))?\r?)");
    std::smatch match;
    for (const std::string& line : Lines(run.output))
      if (std::regex_match(line, match, skippedCase)) skipped.insert(match[1]);
    EXPECT_EQ(skipped, absent) << run.output;
  }

  // The glyphs Windows' own wglUseFontBitmapsA builds the readout's lists from, in this prefix,
  // for a cell of cellHeight pixels.
  std::optional<GlyphBitmaps> ReadoutGlyphs(int cellHeight) {
    const CommandResult printed = RunToEnd("print_glyphs.exe", std::to_string(cellHeight) + " 500 'MS Sans Serif'");
    std::string error;
    std::optional<GlyphBitmaps> glyphs = printed.status == 0 ? ParseGlyphs(printed.output, error) : std::nullopt;
    EXPECT_TRUE(glyphs.has_value()) << "print_glyphs.exe exited with " << printed.status << ": " << error
                                    << printed.output.substr(0, 500);
    return glyphs;
  }

  // The readout's text as the drawing surface shows it, read glyph by glyph, once it reads:
  // a falling cube may cross it at first. The picture it was read from is kept in shot.
  TextReading ReadReadout(Window window, const GlyphBitmaps& glyphs, int dpi, Image& shot) {
    TextReading reading{"", "no drawing surface"};
    PollUntil(kPatience, [&] {
      const Window surface = DrawingSurface(observer_, window);
      if (surface == None) return false;
      shot = shots_.Keep("readout", Capture(observer_, surface));
      if (shot.width == 0) return false;
      reading = ReadBitmapText(shot, glyphs, kReadoutCharacters, 5.0 / 640 * shot.width,
                               (1 - 15.0 / 480) * shot.height, ReadoutArea(dpi));
      return reading.error.empty();
    });
    return reading;
  }

  static Area ReadoutArea(int dpi) { return {0, 0, ScaledToDpi(160, dpi), ScaledToDpi(24, dpi)}; }

  // Where Wine has the main window; nothing while it has none.
  std::optional<Geometry> PlaceInWine() {
    const CommandResult printed = RunToEnd("print_window_place.exe", kFormClass);
    std::istringstream fields(printed.output);
    Geometry place{};
    if (printed.status != 0 || !(fields >> place.x >> place.y >> place.width >> place.height)) return std::nullopt;
    return place;
  }

  // Tells the window's client where the window stands, as a window manager tells a client it
  // has moved without resizing it: a ConfigureNotify of its own making, in root coordinates.
  void TellPlace(Window window, const Geometry& place) {
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.display = observer_;
    event.xconfigure.event = window;
    event.xconfigure.window = window;
    event.xconfigure.x = place.x;
    event.xconfigure.y = place.y;
    event.xconfigure.width = place.width;
    event.xconfigure.height = place.height;
    XSendEvent(observer_, window, False, StructureNotifyMask, &event);
    XSync(observer_, False);
  }

  // Wine hit-tests a click's place on the screen against where it has the window, and it reads
  // that place from X whenever X reports the window moved. Framing a new window, the window
  // manager reparents it into a frame that stands at (0, 0) until it is moved into place: a
  // report Wine reads in between leaves it with (0, 0), and nothing corrects that, since the
  // window manager moved nothing as it sees it. Clicks on the caption then miss the window.
  // So before the pointer goes there, Wine must have the window where X shows it; while it has
  // it elsewhere, it is told. False when it does not take the place in time; inWine is then
  // where it has the window.
  bool WaitForPlaceInWine(Window window, const Geometry& place, std::optional<Geometry>& inWine) {
    return PollUntil(kPatience, [&] {
      inWine = PlaceInWine();
      if (inWine && inWine->x == place.x && inWine->y == place.y && inWine->width == place.width &&
          inWine->height == place.height)
        return true;
      TellPlace(window, place);
      return false;
    });
  }
};

// A frame rate as the readout shows it under Wine: the number, then "fps" with no space
// between. Wine builds the space's list with a glBitmap of no image, which Mesa leaves out
// of a display list, advance and all (docs/ARCHITECTURE.md has the evidence).
std::optional<double> RateShownUnderWine(const std::string& text) {
  std::smatch match;
  if (!std::regex_match(text, match, std::regex("([0-9]+(\\.[0-9]+)?)fps"))) return std::nullopt;
  return std::stod(match[1].str());
}

TEST_F(WineWindow, OpensCaptionedAtItsPlaceWithItsOuterSize) {
  Start();
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  const Geometry place = PlaceOf(observer_, window);
  EXPECT_EQ(place.x, 212);
  EXPECT_EQ(place.y, 151);
  EXPECT_EQ(place.width, 648);
  EXPECT_EQ(place.height, 514);
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
}

TEST_F(WineWindow, DrawsWhiteOutlinesOnBlackAndAReadout) {
  Start();
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  Image client;
  ASSERT_TRUE(PollUntil(kPatience, [&] {
    const Window surface = DrawingSurface(observer_, window);
    client = surface != None ? shots_.Keep("drawn", Capture(observer_, surface)) : Image{};
    return client.width > 600 && WhitePixels(Crop(client, 0, 24, client.width, client.height - 24)) > 1000;
  })) << "the floor and the cubes are never drawn";
  for (uint32_t pixel : client.pixels) ASSERT_TRUE(pixel == 0x000000 || pixel == 0xFFFFFF) << std::hex << pixel;
  // The readout's glyphs come from the system's font, so only that it is there is checked.
  EXPECT_GT(WhitePixels(Crop(client, 0, 0, 160, 24)), 20) << "no readout in the top-left corner";
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
}

// Read exactly, with the glyphs of the system's font: a rate, and as the platform draws it.
TEST_F(WineWindow, ShowsTheFrameRateInTheReadout) {
  const std::optional<GlyphBitmaps> glyphs = ReadoutGlyphs(kReadoutCellHeight);
  ASSERT_TRUE(glyphs.has_value());
  Start();
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  Image shot;
  const TextReading reading = ReadReadout(window, *glyphs, kDefaultDpi, shot);
  ASSERT_EQ(reading.error, "") << "the readout does not read in the system's font";
  const std::optional<double> rate = RateShownUnderWine(reading.text);
  ASSERT_TRUE(rate.has_value()) << "not a rate: \"" << reading.text << "\"";
  EXPECT_GE(*rate, 0) << reading.text;
  EXPECT_LE(*rate, kCap) << reading.text;
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
}

// The window framework's conformance suite on the Win32 backend, in a process built for Windows
// that needs a window system: it runs here on the test's display.
TEST_F(WineWindow, FrameworkConformsInTheProcess) { ExpectConformance(); }

struct CloseRoad : TableCase {
  const char* command;  // %W stands for the window id, %X and %Y for the close box's place
};

class CloseRoads : public WineWindow, public testing::WithParamInterface<CloseRoad> {};

TEST_P(CloseRoads, EndTheProgramWithExitCodeZero) {
  Start();
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  Activate(window);
  // The close box is the caption's rightmost button, 15 pixels in from the right edge.
  const Geometry place = PlaceOf(observer_, window);
  const std::string command = GetParam().command;
  if (command.find("%X") != std::string::npos) {
    std::optional<Geometry> inWine;
    ASSERT_TRUE(WaitForPlaceInWine(window, place, inWine))
        << "X shows the window at (" << place.x << ", " << place.y << "), Wine has it "
        << (inWine ? "at (" + std::to_string(inWine->x) + ", " + std::to_string(inWine->y) + ")" : "nowhere");
  }
  Run(ForWindow(command, window, {place.x + place.width - 15, place.y + 12}));
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
}

INSTANTIATE_TEST_SUITE_P(Program, CloseRoads,
                         testing::Values(CloseRoad{"Escape", "xdotool key Escape"},
                                         CloseRoad{"CloseBox", "xdotool mousemove %X %Y click 1"},
                                         CloseRoad{"AltF4", "xdotool key alt+F4"}),
                         CaseName);

// A start-up that fails: one error box that names the cause, then the plain window, which
// still closes.
struct FailedStart : TableCase {
  XServerOptions server;
  std::vector<std::string> disabledDlls;  // their LoadLibrary fails
  // What the box says, as OCR reads it reliably: runs of words it holds, in this order.
  std::vector<const char*> message;
  bool contextMade;                        // the window then has its GL surface, never drawn into
};

class FailingStart : public WineWindow, public testing::WithParamInterface<FailedStart> {
 protected:
  FailingStart() : WineWindow(GetParam().server) {}
};

TEST_P(FailingStart, ShowsOneErrorBoxNamingTheCauseThenAWindowThatStillCloses) {
  const std::vector<std::string>& disabled = GetParam().disabledDlls;
  Start(disabled.empty() ? std::vector<std::string>{} : std::vector<std::string>{WineDllOverrides(disabled)});
  const Window box = WaitForShown(IsBox);
  ASSERT_NE(box, None) << program_->StandardError();
  EXPECT_EQ(WindowName(server_.Name(), box), "Quendrel");
  // Read once the box is painted; what it says first is all there is to read.
  std::string text;
  std::vector<std::vector<std::string>> expected;
  for (const char* run : GetParam().message) expected.push_back(Words(run));
  PollUntil(kPatience, [&] {
    text = ReadTextBlock(shots_.Keep("box", Capture(observer_, box)));
    return testing::Matches(HoldsRunsInOrder(expected))(Words(text));
  });
  EXPECT_THAT(Words(text), HoldsRunsInOrder(expected)) << text;
  PressKey(box, "Return");

  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << "no window, or a second box";
  if (!GetParam().contextMade) {
    EXPECT_EQ(DrawingSurface(observer_, window), None);
    // Below the caption only the background shows: not even the black of a cleared picture. A
    // window Wine has not painted yet is black too, so this waits for its paint.
    Image shot;
    const auto noBlack = [&] {
      shot = Capture(observer_, window);
      const Image lower = Crop(shot, 0, shot.height / 5, shot.width, shot.height);
      return lower.height > 0 && std::count(lower.pixels.begin(), lower.pixels.end(), 0x000000u) == 0;
    };
    EXPECT_TRUE(PollUntil(kPatience, noBlack)) << "black below the caption";
    shots_.Keep("window", shot);
  }
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
}

// ChoosePixelFormat fails there without setting the last error: code 0, never an earlier one.
// OCR reads the first "OpenGL" of the library's box as "Opens": that word is left out.
INSTANTIATE_TEST_SUITE_P(
    Program, FailingStart,
    testing::Values(FailedStart{"WithoutGlx",
                                {.serverArguments = {"-extension", "GLX"}},
                                {},
                                {"A call to an OS function failed\nNo OpenGL context could be made: no pixel format "
                                 "fits the request (RGBA, 32 colour bits, 24 depth bits, drawable in a window)."},
                                false},
                    FailedStart{"WithoutOpenGl32",
                                {},
                                {"opengl32"},
                                {"System Error. Code: 126.", "library OpenGL32.dll could not be loaded"},
                                false},
                    FailedStart{"WithoutGlu32",
                                {},
                                {"glu32"},
                                {"System Error. Code: 126.\nThe GLU library GLU32.dll could not be loaded"},
                                true}),
    CaseName);

// A screen at 144 DPI, 150 %, as Windows' display settings make it: in a prefix of its own,
// so that every other test's stays at 96. Wine gives every program the DPI of its settings,
// manifest or none, and stretches no window; on Windows the manifest turns the scaling on.
class AtHighDpi : public WineWindow {
 protected:
  static constexpr int kDpi = 144;

  // A screen that holds the window at 150 %, as a screen of that DPI would.
  AtHighDpi() : WineWindow({.width = 1920, .height = 1440}, kWindowsBuild + "/high-dpi-prefix") {}

  void SetUp() override {
    ASSERT_EQ(Shell("bash -c 'source " QUENDREL_WINE_SCRIPT " && use_wine_prefix \"$0\"' '" + prefix_ +
                    "' >/dev/null 2>&1")
                  .status,
              0)
        << "no Wine prefix made in " << prefix_;
    // Wine reads the setting when it starts, which WineWindow::SetUp does afresh.
    Shell(InWinePrefix(prefix_, "env -u DISPLAY wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t "
                                "REG_DWORD /d " + std::to_string(kDpi) + " /f"));
    Shell(InWinePrefix(prefix_, "wineserver -w"));
    WineWindow::SetUp();
  }

  static bool AnyWindow(const Geometry&) { return true; }
};

// 648x514 at (212,151) at 96 DPI, one and a half times that at 144.
TEST_F(AtHighDpi, OpensAtItsPlaceAndSizeScaledByTheDpi) {
  Start();
  const Window window = WaitForShown(AnyWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  const Geometry place = PlaceOf(observer_, window);
  EXPECT_EQ(place.x, 318);
  EXPECT_EQ(place.y, 227);
  EXPECT_EQ(place.width, 972);
  EXPECT_EQ(place.height, 771);
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
}

// The font's 12 pixels become 18: the readout reads exactly in the 18-pixel glyphs, and its
// ink stands about one and a half times as tall as the 12-pixel glyphs of the same text.
TEST_F(AtHighDpi, DrawsTheReadoutInAFontScaledByTheDpi) {
  const std::optional<GlyphBitmaps> scaled = ReadoutGlyphs(ScaledToDpi(kReadoutCellHeight, kDpi));
  const std::optional<GlyphBitmaps> unscaled = ReadoutGlyphs(kReadoutCellHeight);
  ASSERT_TRUE(scaled.has_value() && unscaled.has_value());
  Start();
  const Window window = WaitForShown(AnyWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  Image shot;
  const TextReading reading = ReadReadout(window, *scaled, kDpi, shot);
  ASSERT_EQ(reading.error, "") << "the readout does not read in the font at " << kDpi << " DPI";
  EXPECT_TRUE(RateShownUnderWine(reading.text).has_value()) << reading.text;

  // Rows of ink on the screen, and the rows the same text spans in the 12-pixel font.
  const Area area = ReadoutArea(kDpi);
  int top = area.height, bottom = -1;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      if (shot.At(x, y) == 0xFFFFFF) top = std::min(top, y), bottom = std::max(bottom, y);
  float above = 0, below = 0;
  for (const char c : reading.text) {
    const GlyphBitmap& glyph = unscaled->glyphs[static_cast<unsigned char>(c)];
    if (glyph.bits.empty()) continue;
    above = std::max(above, glyph.rows - glyph.yOrigin);
    below = std::max(below, glyph.yOrigin);
  }
  ASSERT_GT(above + below, 0);
  EXPECT_NEAR((bottom - top + 1) / (above + below), 1.5, 0.2)
      << "ink rows " << top << " to " << bottom << " against " << above + below << " at 96 DPI";
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
}

TEST_F(AtHighDpi, FrameworkConformsInTheProcess) { ExpectConformance(); }

}  // namespace
