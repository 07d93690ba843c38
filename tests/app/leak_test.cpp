// The real demo under valgrind: whatever road it takes, nothing leaks and nothing is left
// running. Slow, so one normal road and the failure roads only.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/program.h"
#include "tests/support/table_case.h"
#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;

// valgrind runs the program many times slower, and more so on a busy machine.
constexpr auto kPatience = 120s;

const std::vector<std::string> kValgrind = {
    "valgrind", "--leak-check=full", "--show-leak-kinds=definite,indirect", "--errors-for-leak-kinds=definite,indirect",
    "--keep-debuginfo=yes", "--error-exitcode=33", "--suppressions=" QUENDREL_VALGRIND_SUPPRESSIONS};

struct Road : TableCase {
  XServerOptions server;
  std::vector<std::string> environment;
  bool errorBox;  // the context fails: the box comes first and Enter dismisses it
  const char* closeCommand;
};

class NothingLeaks : public testing::TestWithParam<Road> {};

TEST_P(NothingLeaks, OnThisRoad) {
  const Road& road = GetParam();
  XServer server(road.server);
  ASSERT_FALSE(server.Name().empty());
  Display* observer = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(observer, nullptr);
  Program program(server.Name(), road.environment, kValgrind);

  if (road.errorBox) {
    const Window box = WaitForWindow(observer, "QuendrelError", kPatience);
    ASSERT_NE(box, None) << program.StandardError();
    ASSERT_TRUE(WaitForFocus(observer, box, kPatience));
    RunOn(server.Name(), "xdotool key Return");
  }
  const Window window = WaitForWindow(observer, "Quendrel", kPatience);
  ASSERT_NE(window, None) << program.StandardError();
  // Once a picture is up, the drawing's allocations are in the count.
  if (!road.errorBox) {
    EXPECT_TRUE(PollUntil(kPatience, [&] {
      const Image shot = Capture(observer, window);
      return std::count(shot.pixels.begin(), shot.pixels.end(), 0xFFFFFFu) > 1000;
    })) << "nothing was drawn";
  }
  ASSERT_TRUE(WaitForFocus(observer, window, kPatience));
  RunOn(server.Name(), ForWindow(road.closeCommand, window));
  EXPECT_EQ(program.WaitForExit(kPatience), 0) << program.StandardError();
  XCloseDisplay(observer);
}

INSTANTIATE_TEST_SUITE_P(
    Valgrind, NothingLeaks,
    testing::Values(Road{"Escape", {}, {}, false, "xdotool key Escape"},
                    Road{"DeleteWindowRequest", {}, {}, false, "wmctrl -i -c %W"},
                    Road{"NoGlx", {.serverArguments = {"-extension", "GLX"}}, {}, true, "xdotool key Escape"},
                    Road{"NoDriver", {}, {"LIBGL_DRIVERS_PATH=/nonexistent", "LIBGL_ALWAYS_SOFTWARE=1"}, true,
                         "xdotool key Escape"}),
    CaseName);

}  // namespace
