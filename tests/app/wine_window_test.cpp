// The Windows program, quendrel.exe, under Wine on a private X server with a window manager,
// seen from outside as on Linux. Wine draws the window's frame itself (the test prefix says so
// in its registry), so the X window is the whole Windows window, frame and caption included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ocr_words.h"
#include "tests/support/table_case.h"
#include "tests/support/wine_fixture.h"
#include "tests/support/x_tools.h"

namespace {

const std::string kWindowsBuild = QUENDREL_WINDOWS_BUILD;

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

// The build's own quendrel.exe, in the build's prefix.
class WineWindow : public OnWineDesktop {
 protected:
  explicit WineWindow(XServerOptions options = {}) : OnWineDesktop(kWindowsBuild + "/wine-prefix", options) {}

  void SetUp() override {
    ASSERT_TRUE(Exists(kWindowsBuild + "/quendrel.exe") && Exists(prefix_))
        << "no Windows build with its Wine prefix in " << kWindowsBuild << ": run scripts/test windows";
    OnWineDesktop::SetUp();
  }

  // With the prefix's environment and then the entries given.
  void Start(const std::vector<std::string>& environment = {}) {
    OnWineDesktop::Start(kWindowsBuild + "/quendrel.exe", {}, environment);
  }
};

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
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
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
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
}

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
  std::string command = ForWindow(GetParam().command, window);
  for (const auto& [mark, value] : {std::pair{"%X", place.x + place.width - 15}, std::pair{"%Y", place.y + 12}})
    if (const size_t at = command.find(mark); at != std::string::npos) command.replace(at, 2, std::to_string(value));
  Run(command);
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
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
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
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

}  // namespace
