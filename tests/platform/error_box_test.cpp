// The error box on a private X server with a window manager: every way a person closes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/x11/message_box.h"

#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/core_font_text.h"
#include "tests/support/table_case.h"
#include "tests/support/x_fixture.h"
#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
constexpr uint32_t kButtonOutline = 0x808080;

struct Dismissal : TableCase {
  const char* command;  // %W stands for the box's window id, %X %Y for the OK button's centre
};

// The box in a process of its own, as in the program: its connection shares nothing with the
// observer's. The process is stopped at the end if the box never returned.
class BoxProcess {
 public:
  BoxProcess(const std::string& display, const std::string& text, const char* fontsConfig = nullptr) {
    pid_ = fork();
    if (pid_ == 0) {
      if (fontsConfig != nullptr) setenv("FONTCONFIG_FILE", fontsConfig, 1);
      x11ShowErrorBox(display.c_str(), None, "Quendrel", text);
      _exit(0);
    }
  }
  BoxProcess(const BoxProcess&) = delete;
  BoxProcess& operator=(const BoxProcess&) = delete;
  ~BoxProcess() {
    if (pid_ > 0 && status_ == -1) Stop(pid_);
  }
  bool Started() const { return pid_ > 0; }
  // Whether the box returned within the patience.
  bool Returned() {
    return PollUntil(kPatience, [&] { return waitpid(pid_, &status_, WNOHANG) == pid_; });
  }
  // The process's wait status; -1 until it has returned.
  int WaitStatus() const { return status_; }
  bool ExitedCleanly() const { return status_ != -1 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

class ErrorBox : public OnPrivateXServer, public testing::WithParamInterface<Dismissal> {
 protected:
  // The OK button as a person finds it: the grey outline, whose top and bottom edges are the
  // only long grey lines in the box (the text's smoothed edges hold short grey runs).
  bool FindButton(Window box, Point& centre) {
    const Image& shot = shots_.Keep("box", Capture(observer_, box));
    int top = -1, bottom = -1, left = 0, right = 0;
    for (int row = 0; row < shot.height; ++row) {
      int run = 0;
      for (int column = 0; column < shot.width; ++column) {
        run = shot.At(column, row) == kButtonOutline ? run + 1 : 0;
        if (run < 40) continue;
        if (top < 0) {
          top = row;
          right = column;
          left = column - run + 1;
        }
        bottom = row;
      }
    }
    centre = {(left + right) / 2, (top + bottom) / 2};
    return top >= 0 && bottom > top + 10;
  }
};

TEST_P(ErrorBox, ClosesAndReturns) {
  BoxProcess shown(server_.Name(), "System Error. Code: 1.\nSomething failed");
  ASSERT_TRUE(shown.Started());

  const Window box = WaitForWindow(observer_, "QuendrelError", kPatience);
  ASSERT_NE(box, None) << "the box never showed";
  ASSERT_TRUE(WaitForFocus(observer_, box, kPatience)) << "the box never took the focus";
  const std::string command = GetParam().command;
  Point button{0, 0};
  if (command.find("%X") != std::string::npos) {
    // The box takes the focus once it is mapped and paints at its first exposure, which may
    // come later on a busy machine.
    ASSERT_TRUE(PollUntil(kPatience, [&] { return FindButton(box, button); })) << "no OK button to click";
  }
  RunOn(server_.Name(), ForWindow(command, box, button));
  EXPECT_TRUE(shown.Returned()) << "the box did not close";
  EXPECT_TRUE(shown.ExitedCleanly()) << "status " << shown.WaitStatus();
  EXPECT_TRUE(FindWindows(observer_, "QuendrelError").empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, ErrorBox,
    testing::Values(Dismissal{"ClickOnOk", "xdotool mousemove --window %W %X %Y click 1"},
                    Dismissal{"Enter", "xdotool key Return"}, Dismissal{"KeypadEnter", "xdotool key KP_Enter"},
                    Dismissal{"Space", "xdotool key space"}, Dismissal{"Escape", "xdotool key Escape"},
                    Dismissal{"CloseBox", "wmctrl -i -c %W"}),
    CaseName);

// With no font installed the box draws in the server's own "fixed": every printable
// character, read back exactly.
class ErrorBoxWithoutFonts : public OnPrivateXServer {};

TEST_F(ErrorBoxWithoutFonts, ShowsItsTextInTheServersOwnFont) {
  std::string printable;
  for (char c = '!'; c <= '~'; ++c) printable += c;
  const std::vector<std::string> lines{"System Error. Code: 19.",
                                       "No OpenGL context could be made on the X display :1: the OpenGL driver is "
                                       "missing or refused it.",
                                       printable};
  BoxProcess shown(server_.Name(), lines[0] + "\n" + lines[1] + "\n" + lines[2], QUENDREL_NO_FONTS_CONFIG);
  ASSERT_TRUE(shown.Started());

  const Window box = WaitForWindow(observer_, "QuendrelError", kPatience);
  EXPECT_NE(box, None) << "the box never showed";
  if (box != None) {
    std::vector<std::string> expected = lines;
    expected.push_back("OK");
    // Read once painted: the button's label comes last.
    std::vector<std::string> read;
    PollUntil(kPatience, [&] {
      read = ReadCoreFontText(observer_, "fixed", shots_.Keep("box", Capture(observer_, box)));
      return !read.empty() && read.back() == "OK";
    });
    EXPECT_EQ(read, expected);
    ASSERT_TRUE(WaitForFocus(observer_, box, kPatience));
    RunOn(server_.Name(), "xdotool key Escape");
    EXPECT_TRUE(shown.Returned()) << "the box did not close";
    EXPECT_TRUE(shown.ExitedCleanly()) << "status " << shown.WaitStatus();
  }
}

}  // namespace
