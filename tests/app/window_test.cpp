// The real demo binary on a private X server with a window manager, seen from outside.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/program.h"
#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

class RealWindow : public testing::Test {
 protected:
  explicit RealWindow(XServerOptions options = {}) : server_(options) {}

  void SetUp() override {
    ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start";
    observer_ = XOpenDisplay(server_.Name().c_str());
    ASSERT_NE(observer_, nullptr);
  }
  void TearDown() override {
    if (observer_) XCloseDisplay(observer_);
  }

  Window StartProgram(const std::vector<std::string>& environment = {}) {
    program_ = std::make_unique<Program>(server_.Name(), environment);
    return WaitForWindow(observer_, "Quendrel", 10s);
  }

  std::string Run(const std::string& command) { return RunOn(server_.Name(), command); }

  XServer server_;
  Display* observer_ = nullptr;
  std::unique_ptr<Program> program_;
};

TEST_F(RealWindow, OpensCaptionedAtItsPlaceWithItsOuterSize) {
  const Window window = StartProgram();
  ASSERT_NE(window, None);
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  const Geometry frame = OuterFrame(server_.Name(), window);
  EXPECT_EQ(frame.x, 212);
  EXPECT_EQ(frame.y, 151);
  EXPECT_EQ(frame.width, 648);
  EXPECT_EQ(frame.height, 514);
  ASSERT_TRUE(WaitForFocus(observer_, window, 5s));
  Run("xdotool key Escape");
  EXPECT_EQ(program_->WaitForExit(5s), 0) << program_->StandardError();
}

struct CloseRoad {
  const char* name;
  const char* command;  // %W stands for the window id
};

class CloseRoads : public RealWindow, public testing::WithParamInterface<CloseRoad> {};

TEST_P(CloseRoads, EndTheProgramWithExitCodeZero) {
  const Window window = StartProgram();
  ASSERT_NE(window, None);
  ASSERT_TRUE(WaitForFocus(observer_, window, 5s));
  std::string command = GetParam().command;
  if (const size_t at = command.find("%W"); at != std::string::npos) command.replace(at, 2, std::to_string(window));
  Run(command);
  EXPECT_EQ(program_->WaitForExit(2s), 0) << program_->StandardError();
}

INSTANTIATE_TEST_SUITE_P(Program, CloseRoads,
                         testing::Values(CloseRoad{"Escape", "xdotool key Escape"},
                                         CloseRoad{"CtrlBracket", "xdotool key ctrl+bracketleft"},
                                         CloseRoad{"AltF4", "xdotool key alt+F4"},
                                         CloseRoad{"DeleteWindowRequest", "wmctrl -i -c %W"}),
                         [](const testing::TestParamInfo<CloseRoad>& info) { return info.param.name; });

TEST(NoDisplay, SaysWhichDisplayOnStandardErrorAndExitsWithOne) {
  Program program(":4093");
  EXPECT_EQ(program.WaitForExit(5s), 1);
  EXPECT_THAT(program.StandardError(), HasSubstr("\":4093\""));
}

struct ContextFailure {
  const char* name;
  XServerOptions server;
  std::vector<std::string> environment;
};

class FailedContext : public RealWindow, public testing::WithParamInterface<ContextFailure> {
 protected:
  FailedContext() : RealWindow(GetParam().server) {}
};

TEST_P(FailedContext, ShowsOneErrorBoxThenAnEmptyWindowThatStillCloses) {
  program_ = std::make_unique<Program>(server_.Name(), GetParam().environment);
  const Window box = WaitForWindow(observer_, "QuendrelError", 10s);
  ASSERT_NE(box, None) << program_->StandardError();
  EXPECT_EQ(FindWindows(observer_, "QuendrelError").size(), 1u);
  EXPECT_TRUE(FindWindows(observer_, "Quendrel").empty()) << "the window opens only once the box is dismissed";

  ASSERT_TRUE(WaitForFocus(observer_, box, 5s));
  Run("xdotool key Return");
  const Window window = WaitForWindow(observer_, "Quendrel", 5s);
  ASSERT_NE(window, None);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(FindWindows(observer_, "QuendrelError").empty()) << "exactly one box";

  // Nothing is drawn: the window shows only its own background.
  const Image shot = Capture(observer_, window);
  ASSERT_GT(shot.width, 0);
  for (uint32_t pixel : shot.pixels) ASSERT_EQ(pixel, shot.pixels.front());

  ASSERT_TRUE(WaitForFocus(observer_, window, 5s));
  Run("xdotool key Escape");
  EXPECT_EQ(program_->WaitForExit(3s), 0) << program_->StandardError();
}

INSTANTIATE_TEST_SUITE_P(
    Program, FailedContext,
    testing::Values(ContextFailure{"NoGlxExtension", {.serverArguments = {"-extension", "GLX"}}, {}},
                    ContextFailure{"EightBitScreen", {.depth = 8}, {}},
                    ContextFailure{"NoDriver", {}, {"LIBGL_DRIVERS_PATH=/nonexistent", "LIBGL_ALWAYS_SOFTWARE=1"}}),
    [](const testing::TestParamInfo<ContextFailure>& info) { return info.param.name; });

}  // namespace
