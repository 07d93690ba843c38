// The real demo binary on a private X server with a window manager, seen from outside.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/core_font_text.h"
#include "tests/support/ocr_words.h"
#include "tests/support/program.h"
#include "tests/support/table_case.h"
#include "tests/support/x_fixture.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

constexpr auto kPatience = 30s;

// The environment in which the context request fails at the driver.
const std::vector<std::string> kNoDriver{"LIBGL_DRIVERS_PATH=/nonexistent", "LIBGL_ALWAYS_SOFTWARE=1"};

class RealWindow : public OnPrivateXServer {
 protected:
  explicit RealWindow(XServerOptions options = {}) : OnPrivateXServer(options) {}

  Window StartProgram(const std::vector<std::string>& environment = {}) {
    program_ = std::make_unique<Program>(server_.Name(), environment);
    return WaitForWindow(observer_, "Quendrel", kPatience);
  }

  std::string Run(const std::string& command) { return RunOn(server_.Name(), command); }

  Window Parent(Window window) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(observer_, window, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    return parent;
  }

  std::unique_ptr<Program> program_;
};

struct Desktop : TableCase {
  bool windowManager;
  bool advertisesFrameExtents;  // with no window manager to answer the request
};

class Placement : public RealWindow, public testing::WithParamInterface<Desktop> {
 protected:
  Placement() : RealWindow({.windowManager = GetParam().windowManager}) {}

  // Claims on the root window what a window manager would, and then never answers.
  void AdvertiseFrameExtents() {
    const Atom supported[] = {XInternAtom(observer_, "_NET_REQUEST_FRAME_EXTENTS", False),
                              XInternAtom(observer_, "_NET_FRAME_EXTENTS", False)};
    XChangeProperty(observer_, DefaultRootWindow(observer_), XInternAtom(observer_, "_NET_SUPPORTED", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 2);
    XSync(observer_, False);
  }
};

// The outer size is the frame's; with no frame to ask about, the client's own.
TEST_P(Placement, OpensCaptionedAtItsPlaceWithItsOuterSize) {
  if (GetParam().advertisesFrameExtents) AdvertiseFrameExtents();
  const Window window = StartProgram();
  ASSERT_NE(window, None) << program_->StandardError();
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  if (!GetParam().windowManager) {
    EXPECT_EQ(Parent(window), DefaultRootWindow(observer_)) << "no frame, so the client itself is measured";
  }
  const Geometry frame = OuterFrame(server_.Name(), window);
  EXPECT_EQ(frame.x, 212);
  EXPECT_EQ(frame.y, 151);
  EXPECT_EQ(frame.width, 648);
  EXPECT_EQ(frame.height, 514);
  Run("xdotool key --window " + std::to_string(window) + " Escape");
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
}

INSTANTIATE_TEST_SUITE_P(Program, Placement,
                         testing::Values(Desktop{"WindowManager", true, false},
                                         Desktop{"NoWindowManager", false, false},
                                         Desktop{"SilentWindowManager", false, true}),
                         CaseName);

TEST_F(RealWindow, IsSizeableAndOpensNormal) {
  const Window window = StartProgram();
  ASSERT_NE(window, None) << program_->StandardError();
  const std::string id = std::to_string(window);
  std::string actions;
  ASSERT_TRUE(PollUntil(kPatience, [&] {
    actions = Run("xprop -id " + id + " _NET_WM_ALLOWED_ACTIONS");
    return actions.find("_NET_WM_ACTION") != std::string::npos;
  })) << actions;
  for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                             "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"})
    EXPECT_THAT(actions, HasSubstr(action));
  const std::string state = Run("xprop -id " + id + " _NET_WM_STATE");
  EXPECT_THAT(state, Not(HasSubstr("MAXIMIZED")));
  EXPECT_THAT(state, Not(HasSubstr("HIDDEN")));

  Run("wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz");
  Geometry frame{};
  EXPECT_TRUE(PollUntil(kPatience, [&] {
    frame = OuterFrame(server_.Name(), window);
    return frame.width == 1280 && frame.height == 1024;
  })) << "maximised to " << frame.width << "x" << frame.height;
  ASSERT_TRUE(WaitForFocus(observer_, window, kPatience));
  Run("xdotool key Escape");
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
}

struct CloseRoad : TableCase {
  const char* command;  // %W stands for the window id
};

class CloseRoads : public RealWindow, public testing::WithParamInterface<CloseRoad> {};

TEST_P(CloseRoads, EndTheProgramWithExitCodeZero) {
  const Window window = StartProgram();
  ASSERT_NE(window, None);
  ASSERT_TRUE(WaitForFocus(observer_, window, kPatience));
  Run(ForWindow(GetParam().command, window));
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
}

INSTANTIATE_TEST_SUITE_P(Program, CloseRoads,
                         testing::Values(CloseRoad{"Escape", "xdotool key Escape"},
                                         CloseRoad{"CtrlBracket", "xdotool key ctrl+bracketleft"},
                                         CloseRoad{"AltF4", "xdotool key alt+F4"},
                                         CloseRoad{"DeleteWindowRequest", "wmctrl -i -c %W"}),
                         CaseName);

// Xlib does not tell a display with no server from one that refuses us, so the message
// names both, and where to look for each.
void ExpectUnreachableDisplayReport(Program& program, const std::string& display) {
  EXPECT_EQ(program.WaitForExit(kPatience), 1);
  const std::string error = program.StandardError();
  EXPECT_THAT(error, HasSubstr("cannot open the X display \"" + display + "\""));
  EXPECT_THAT(error, HasSubstr("no X server is running there"));
  EXPECT_THAT(error, HasSubstr("refused the connection (check XAUTHORITY)"));
}

TEST(UnreachableDisplay, WithNoServerIsReportedOnStandardErrorWithExitCodeOne) {
  Program program(":4093");
  ExpectUnreachableDisplayReport(program, ":4093");
}

TEST(UnreachableDisplay, ThatRefusesUsIsReportedOnStandardErrorWithExitCodeOne) {
  XServer server({.windowManager = false, .cookie = true});
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  ASSERT_THAT(RunOn(server.Name(), "XAUTHORITY=" + server.CookieFile() + " xdpyinfo"), HasSubstr("name of display"))
      << "the server lets a client with its cookie in";
  Program program(server.Name(), {"XAUTHORITY=/dev/null"});
  ExpectUnreachableDisplayReport(program, server.Name());
}

struct ContextFailure : TableCase {
  XServerOptions server;
  std::vector<std::string> environment;
  // The box's line after the code's: %D stands for the display's name, %L for the folder of
  // the libraries that do not load.
  const char* message;
  // Libraries that do not load: empty files of theirs come first on the library path.
  std::vector<std::string> unloadable = {};
  bool noFontInstalled = false;  // the box draws in the server's own "fixed", which reads back exactly
};

std::string Replaced(std::string text, const std::string& mark, const std::string& value) {
  for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
  return text;
}

class FailedContext : public RealWindow, public testing::WithParamInterface<ContextFailure> {
 protected:
  FailedContext() : RealWindow(GetParam().server) {}

  void SetUp() override {
    RealWindow::SetUp();
    char folder[] = "/tmp/quendrel-unloadable-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    libraries_ = folder;
    for (const std::string& library : GetParam().unloadable) close(creat((libraries_ + "/" + library).c_str(), 0644));
  }
  void TearDown() override {
    for (const std::string& library : GetParam().unloadable) unlink((libraries_ + "/" + library).c_str());
    rmdir(libraries_.c_str());
    RealWindow::TearDown();
  }

  std::string libraries_;
};

// A second box would hold up the start or the loop, so the window would not open or not close.
TEST_P(FailedContext, ShowsOneErrorBoxThenAPlainWindowThatStillCloses) {
  std::vector<std::string> environment = GetParam().environment;
  if (!GetParam().unloadable.empty()) environment.push_back("LD_LIBRARY_PATH=" + libraries_);
  program_ = std::make_unique<Program>(server_.Name(), environment);
  const Window box = WaitForWindow(observer_, "QuendrelError", kPatience);
  ASSERT_NE(box, None) << program_->StandardError();
  EXPECT_TRUE(FindWindows(observer_, "Quendrel").empty()) << "the window opens only once the box is dismissed";

  // The operating-system error's code line, then the program's own words, whatever X said.
  // The box takes the focus once it is mapped and paints at its first exposure, which may come
  // later on a busy machine: it is read once it reads.
  ASSERT_TRUE(WaitForFocus(observer_, box, kPatience));
  const std::string message = Replaced(GetParam().message, "%D", server_.Name());
  if (GetParam().noFontInstalled) {
    // The button's label is painted last.
    std::vector<std::string> lines;
    PollUntil(kPatience, [&] {
      lines = ReadCoreFontText(observer_, "fixed", shots_.Keep("box", Capture(observer_, box)));
      return !lines.empty() && lines.back() == "OK";
    });
    ASSERT_GE(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_THAT(lines[0], MatchesRegex("System Error\\. Code: [0-9]+\\."));
    EXPECT_EQ(lines[1], Replaced(message, "%L", libraries_));
    EXPECT_EQ(lines.back(), "OK");
  } else {
    // The message's first three words come right after the code's; OCR may add words later on.
    // A path it misreads now and then: the words from the libraries' folder on are left out.
    std::vector<std::string> opening = Words("System Error. Code:");
    std::vector<std::string> rest = Words(message.substr(0, message.find("%L")));
    opening.insert(opening.end(), rest.begin(), rest.begin() + 3);
    rest.erase(rest.begin(), rest.begin() + 3);
    std::string text;
    PollUntil(kPatience, [&] {
      text = ReadTextBlock(shots_.Keep("box", Capture(observer_, box)));
      return testing::Matches(StartsWithThenHolds(opening, rest))(Words(text));
    });
    EXPECT_THAT(Words(text), StartsWithThenHolds(opening, rest)) << text;
  }

  Run("xdotool key Return");
  const Window window = WaitForWindow(observer_, "Quendrel", kPatience);
  ASSERT_NE(window, None);

  // Nothing is drawn: the window shows only its background, the button face.
  ASSERT_TRUE(WaitForFocus(observer_, window, kPatience));
  const Image& shot = shots_.Keep("window", Capture(observer_, window));
  ASSERT_GT(shot.width, 0);
  for (uint32_t pixel : shot.pixels) ASSERT_EQ(pixel, 0xF0F0F0u) << std::hex << pixel;

  Run("xdotool key Escape");
  EXPECT_EQ(program_->WaitForExit(kPatience), 0)
      << program_->StandardError() << FindWindows(observer_, "QuendrelError").size() << " error boxes showing";
}

constexpr const char* kRefusedByDriver =
    "No OpenGL context could be made on the X display %D: the OpenGL driver is missing or refused it.";
constexpr const char* kNoGlx =
    "No OpenGL context could be made on the X display %D: no pixel format fits the request (RGBA, 32 colour bits, 24 "
    "depth bits, drawable in a window).\nThe display has no GLX extension.";
constexpr const char* kNoOpenGlLibrary = "The OpenGL library libGL.so.1 could not be loaded: %L/libGL.so.1: file too short";
constexpr const char* kNoGluLibrary = "The GLU library libGLU.so.1 could not be loaded: %L/libGLU.so.1: file too short";

INSTANTIATE_TEST_SUITE_P(
    Program, FailedContext,
    testing::Values(ContextFailure{"NoGlxExtension", {.serverArguments = {"-extension", "GLX"}}, {}, kNoGlx},
                    ContextFailure{"EightBitScreen", {.depth = 8}, {}, kNoGlx},
                    ContextFailure{"NoDriver", {}, kNoDriver, kRefusedByDriver},
                    ContextFailure{"NoDriverNoFontInstalled",
                                   {},
                                   {"LIBGL_DRIVERS_PATH=/nonexistent", "LIBGL_ALWAYS_SOFTWARE=1",
                                    "FONTCONFIG_FILE=" QUENDREL_NO_FONTS_CONFIG},
                                   kRefusedByDriver,
                                   {},
                                   true},
                    ContextFailure{"NoOpenGlLibrary", {}, {}, kNoOpenGlLibrary, {"libGL.so.1"}},
                    ContextFailure{"NoOpenGlLibraryNoFontInstalled",
                                   {},
                                   {"FONTCONFIG_FILE=" QUENDREL_NO_FONTS_CONFIG},
                                   kNoOpenGlLibrary,
                                   {"libGL.so.1"},
                                   true},
                    ContextFailure{"NoGluLibrary", {}, {}, kNoGluLibrary, {"libGLU.so.1"}},
                    ContextFailure{"NoGluLibraryNoFontInstalled",
                                   {},
                                   {"FONTCONFIG_FILE=" QUENDREL_NO_FONTS_CONFIG},
                                   kNoGluLibrary,
                                   {"libGLU.so.1"},
                                   true}),
    CaseName);

struct ClosedStreamsRun : TableCase {
  std::vector<int> closed;  // the standard descriptors the program starts without
  std::vector<std::string> environment;
  bool errorBox;  // the context fails: the box comes first and Enter dismisses it
  const char* closeCommand;
};

class ClosedStreams : public RealWindow, public testing::WithParamInterface<ClosedStreamsRun> {
 protected:
  void ExpectEachOpenOnDevNull() {
    for (int descriptor : GetParam().closed) {
      const std::string link = "/proc/" + std::to_string(program_->Pid()) + "/fd/" + std::to_string(descriptor);
      char target[256] = {};
      EXPECT_GT(readlink(link.c_str(), target, sizeof target - 1), 0) << link;
      EXPECT_STREQ(target, "/dev/null") << "descriptor " << descriptor;
    }
  }
};

// Left closed, a standard descriptor goes to the X connection, and whatever is written to
// standard error then corrupts the X stream: the program hangs.
TEST_P(ClosedStreams, AreOpenedOnDevNullAndTheProgramStillShowsItselfAndEnds) {
  const ClosedStreamsRun& run = GetParam();
  program_ = std::make_unique<Program>(server_.Name(), run.environment, std::vector<std::string>{}, ProgramPath(),
                                       run.closed);
  if (run.errorBox) {
    const Window box = WaitForWindow(observer_, "QuendrelError", kPatience);
    ASSERT_NE(box, None) << "no error box";
    ExpectEachOpenOnDevNull();
    ASSERT_TRUE(WaitForFocus(observer_, box, kPatience));
    Run("xdotool key Return");
  }
  const Window window = WaitForWindow(observer_, "Quendrel", kPatience);
  ASSERT_NE(window, None) << "no window";
  ExpectEachOpenOnDevNull();
  ASSERT_TRUE(WaitForFocus(observer_, window, kPatience));
  Run(ForWindow(run.closeCommand, window));
  EXPECT_EQ(program_->WaitForExit(kPatience), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Program, ClosedStreams,
    testing::Values(ClosedStreamsRun{"StandardErrorWithoutDriver", {STDERR_FILENO}, kNoDriver, true,
                                     "xdotool key Escape"},
                    ClosedStreamsRun{"AllThreeWithoutDriver", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}, kNoDriver,
                                     true, "xdotool key Escape"},
                    // The GL swap into the destroyed window raises an X error, which goes to standard error.
                    ClosedStreamsRun{"StandardErrorDestroyedFromOutside", {STDERR_FILENO}, {}, false,
                                     "xdotool windowclose %W"}),
    CaseName);

// The program's standard error: a pipe or a pseudo-terminal, the test holding both ends.
struct StreamSetup : TableCase {
  bool terminal;       // a pseudo-terminal; a pipe otherwise
  bool stuck;          // a pipe filled, a terminal's output stopped (as Ctrl+S stops it)
  bool reader = true;  // the reading end stays open
};

class StandardErrorStream {
 public:
  explicit StandardErrorStream(const StreamSetup& setup) {
    if (setup.terminal) {
      readEnd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (readEnd_ >= 0 && grantpt(readEnd_) == 0 && unlockpt(readEnd_) == 0)
        writeEnd_ = open(ptsname(readEnd_), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) == 0) {
        readEnd_ = ends[0];
        writeEnd_ = ends[1];
      }
    }
    if (setup.stuck && setup.terminal) tcflow(writeEnd_, TCOOFF);
    if (setup.stuck && !setup.terminal) Fill();
    if (!setup.reader) Close(readEnd_);
  }
  ~StandardErrorStream() {
    Close(readEnd_);
    Close(writeEnd_);
  }
  StandardErrorStream(const StandardErrorStream&) = delete;
  StandardErrorStream& operator=(const StandardErrorStream&) = delete;

  int WriteEnd() const { return writeEnd_; }
  // The writing end as the test holds it, shared with the program: writes to it still wait.
  bool StillBlocking() const { return (fcntl(writeEnd_, F_GETFL) & O_NONBLOCK) == 0; }
  // What has come through so far.
  std::string Drain() {
    fcntl(readEnd_, F_SETFL, fcntl(readEnd_, F_GETFL) | O_NONBLOCK);  // this end is the test's alone
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(readEnd_, buffer, sizeof buffer)) > 0;) text.append(buffer, count);
    return text;
  }

 private:
  // Writes until no byte more fits, then hands the end back as it was.
  void Fill() {
    const int flags = fcntl(writeEnd_, F_GETFL);
    fcntl(writeEnd_, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(writeEnd_, block.data(), block.size()) > 0) {
    }
    while (write(writeEnd_, "x", 1) > 0) {
    }
    fcntl(writeEnd_, F_SETFL, flags);
  }
  static void Close(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
  }

  int readEnd_ = -1, writeEnd_ = -1;
};

// Whatever is on the other end of standard error, writing to it never holds the program up,
// and the end the shell or the parent shares keeps waiting on its writes.
class StandardError : public RealWindow, public testing::WithParamInterface<StreamSetup> {
 protected:
  void SetUp() override {
    RealWindow::SetUp();
    ASSERT_GE(stream_.WriteEnd(), 0) << "no " << (GetParam().terminal ? "pseudo-terminal" : "pipe");
  }

  void Start(const std::string& display, const std::vector<std::string>& environment) {
    program_ = std::make_unique<Program>(display, environment, std::vector<std::string>{}, ProgramPath(),
                                         std::vector<int>{}, stream_.WriteEnd());
  }

  StandardErrorStream stream_{GetParam()};
};

TEST_P(StandardError, WithNoDisplayTheProgramSaysSoAndEndsWithExitCodeOne) {
  Start("", {});
  EXPECT_EQ(program_->WaitForExit(kPatience), 1);
  if (GetParam().reader && !GetParam().stuck) {
    EXPECT_THAT(stream_.Drain(), HasSubstr("cannot open the X display"));
  }
  EXPECT_TRUE(stream_.StillBlocking());
}

INSTANTIATE_TEST_SUITE_P(Program, StandardError,
                         testing::Values(StreamSetup{"Pipe", false, false}, StreamSetup{"Terminal", true, false},
                                         StreamSetup{"FullPipe", false, true},
                                         StreamSetup{"StoppedTerminal", true, true},
                                         StreamSetup{"PipeWithoutReader", false, false, false}),
                         CaseName);

class StuckStandardError : public StandardError {};

// The driver's own complaints go to standard error before the box can show.
TEST_P(StuckStandardError, WithNoDriverTheErrorBoxStillShowsAndTheProgramEnds) {
  Start(server_.Name(), kNoDriver);
  const Window box = WaitForWindow(observer_, "QuendrelError", kPatience);
  ASSERT_NE(box, None) << "no error box";
  ASSERT_TRUE(WaitForFocus(observer_, box, kPatience));
  Run("xdotool key Escape");
  const Window window = WaitForWindow(observer_, "Quendrel", kPatience);
  ASSERT_NE(window, None) << "no window";
  ASSERT_TRUE(WaitForFocus(observer_, window, kPatience));
  Run("xdotool key Escape");
  EXPECT_EQ(program_->WaitForExit(kPatience), 0);
  EXPECT_TRUE(stream_.StillBlocking());
}

INSTANTIATE_TEST_SUITE_P(Program, StuckStandardError,
                         testing::Values(StreamSetup{"FullPipe", false, true},
                                         StreamSetup{"StoppedTerminal", true, true},
                                         StreamSetup{"PipeWithoutReader", false, false, false}),
                         CaseName);

}  // namespace
