// The Windows program, quendrel.exe, under Wine on a private X server with a window manager,
// seen from outside as on Linux. Wine draws the window's frame itself (the test prefix says so
// in its registry), so the X window is the whole Windows window, frame and caption included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/table_case.h"
#include "tests/support/x_fixture.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 60s;
// Wine names every X window of a program after the program's file.
constexpr const char* kWineClass = "quendrel.exe";
const std::string kWindowsBuild = QUENDREL_WINDOWS_BUILD;
const std::string kPrefix = kWindowsBuild + "/wine-prefix";

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string Wine(const std::string& command) {
  return "WINEPREFIX='" + kPrefix + "' WINEDEBUG=-all " + command + " >/dev/null 2>&1";
}

struct Placed {
  int x, y, width, height;
};

// Where the window is on the screen, by its own edges.
Placed PlaceOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  int x = 0, y = 0;
  Window child;
  if (!XGetWindowAttributes(display, window, &attributes) ||
      !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return {-1, -1, 0, 0};
  return {x, y, attributes.width, attributes.height};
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

class WineWindow : public OnPrivateXServer {
 protected:
  explicit WineWindow(XServerOptions options = {}) : OnPrivateXServer(options) {}

  // Wine's desktop process draws on the display it started on, so each test starts Wine
  // afresh on its own server, and apart from the test's output: started by the program, its
  // background processes would hold ctest's pipe open.
  void SetUp() override {
    OnPrivateXServer::SetUp();
    ASSERT_TRUE(Exists(kWindowsBuild + "/quendrel.exe") && Exists(kPrefix))
        << "no Windows build with its Wine prefix in " << kWindowsBuild << ": run scripts/test windows";
    Shell(Wine("wineserver -k"));
    Shell("DISPLAY=" + server_.Name() + " " + Wine("wine wineboot"));
  }

  void TearDown() override {
    // A key Wine saw go down and never up would close the next program's window.
    Run("xdotool keyup Escape");
    program_.reset();
    Shell(Wine("wineserver -k"));
    OnPrivateXServer::TearDown();
  }

  void Start() {
    program_ = std::make_unique<Program>(
        server_.Name(),
        std::vector<std::string>{"WINEPREFIX=" + kPrefix, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"},
        std::vector<std::string>{"wine"}, kWindowsBuild + "/quendrel.exe");
  }

  std::string Run(const std::string& command) { return RunOn(server_.Name(), command); }

  // Waits until exactly one of the program's windows shows, and it passes the test; None
  // when that does not happen in time.
  Window WaitForShown(bool (*fits)(const Placed&)) {
    Window shown = None;
    PollUntil(kPatience, [&] {
      const std::vector<Window> windows = FindWindows(observer_, kWineClass);
      std::vector<Window> showing;
      for (Window window : windows)
        if (PlaceOf(observer_, window).width > 1) showing.push_back(window);
      shown = showing.size() == 1 && fits(PlaceOf(observer_, showing.front())) ? showing.front() : None;
      return shown != None;
    });
    return shown;
  }

  static bool IsMainWindow(const Placed& place) { return place.width == 648 && place.height == 514; }
  static bool IsBox(const Placed& place) { return !IsMainWindow(place); }

  void PressKey(Window window, const std::string& keys) {
    Run("xdotool windowactivate --sync " + std::to_string(window));
    Run("xdotool key " + keys);
  }

  std::unique_ptr<Program> program_;
};

TEST_F(WineWindow, OpensCaptionedAtItsPlaceWithItsOuterSize) {
  Start();
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  const Placed place = PlaceOf(observer_, window);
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
  Run("xdotool windowactivate --sync " + std::to_string(window));
  // The close box is the caption's rightmost button, 15 pixels in from the right edge.
  const Placed place = PlaceOf(observer_, window);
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

class WithoutGlx : public WineWindow {
 protected:
  WithoutGlx() : WineWindow({.serverArguments = {"-extension", "GLX"}}) {}
};

// No pixel format: one error box, then the plain window, which still closes.
TEST_F(WithoutGlx, ShowsOneErrorBoxThenAWindowThatStillCloses) {
  Start();
  const Window box = WaitForShown(IsBox);
  ASSERT_NE(box, None) << program_->StandardError();
  EXPECT_EQ(WindowName(server_.Name(), box), "Quendrel");
  shots_.Keep("box", Capture(observer_, box));
  PressKey(box, "Return");

  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << "no window, or a second box";
  EXPECT_EQ(DrawingSurface(observer_, window), None);
  // Below the caption only the background shows: not even the black of a cleared picture.
  const Image shot = shots_.Keep("window", Capture(observer_, window));
  const Image lower = Crop(shot, 0, shot.height / 5, shot.width, shot.height);
  EXPECT_GT(lower.height, 0);
  EXPECT_EQ(std::count(lower.pixels.begin(), lower.pixels.end(), 0x000000u), 0);
  PressKey(window, "Escape");
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
}

}  // namespace
