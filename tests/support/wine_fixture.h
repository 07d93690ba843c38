// A test that runs quendrel.exe under Wine, in a private prefix, on its private X server with a
// window manager, and looks at it from outside as on Linux.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/x_fixture.h"
#include "tests/support/x_tools.h"

// The environment Windows programs get in the prefix: Wine quiet, and no Mono or Gecko
// installers or desktop menu entries.
std::vector<std::string> WineEnvironment(const std::string& prefix);
// Its WINEDLLOVERRIDES entry, with the DLLs named ("opengl32", ...) disabled as well: a
// program's LoadLibrary of one of them then fails as for a DLL that is not there.
std::string WineDllOverrides(const std::vector<std::string>& disabled = {});
// A shell command run in the prefix. Its output can be read only while Wine runs already:
// Wine's background processes, started by the command, would hold the reader's pipe open.
std::string WithWineEnvironment(const std::string& prefix, const std::string& command);
// The same, its output and that of the Wine processes it starts sent away.
std::string InWinePrefix(const std::string& prefix, const std::string& command);

// Where a window is on the screen, by its own edges.
Geometry PlaceOf(Display* display, Window window);

// A Linux path as the Windows programs under Wine name it: on drive Z:, the root.
std::string WindowsPath(const std::string& path);

class OnWineDesktop : public OnPrivateXServer {
 protected:
  static constexpr std::chrono::seconds kPatience{60};

  explicit OnWineDesktop(std::string prefix, XServerOptions options = {})
      : OnPrivateXServer(options), prefix_(std::move(prefix)) {}

  // Wine's desktop process draws on the display it started on, so each test starts Wine
  // afresh on its own server, and apart from the test's output.
  void SetUp() override;
  void TearDown() override;

  // Starts a Windows program under Wine: a path on Linux, behind Wine's own launcher
  // arguments when there are any ("start", "/wait", ...), with the prefix's environment and
  // then the entries given, which win over it. It runs under report_exit.exe, which records the
  // code it ends with.
  void Start(const std::string& program, const std::vector<std::string>& launcher = {},
             const std::vector<std::string>& environment = {});
  // The code the started program ended with, as Windows gives it to a parent, once it has ended
  // within the timeout. Not the exit status of Wine's process: Wine kills a process whose Unix
  // side is still exiting a moment after its Windows side has ended, and on a busy machine that
  // status is then 137 whatever the program returned.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  // A Windows program (a path on Linux) run to its end on the test's display, with Wine running
  // already so that its output can be read: the code it ended with, as WaitForExit gives it (-1
  // for none), and what it printed on either stream.
  CommandResult RunToEnd(const std::string& program, const std::string& arguments = "");

  std::string Run(const std::string& command) { return RunOn(server_.Name(), command); }

  // Waits until exactly one of the program's windows shows, and it passes the test; None
  // when that does not happen in time.
  Window WaitForShown(bool (*fits)(const Geometry&));
  // With Wine drawing the frame (the prefix's Decorated = N), the X window is the whole
  // Windows window: the main window is 648x514, anything else is a box.
  static bool IsMainWindow(const Geometry& place) { return place.width == 648 && place.height == 514; }
  static bool IsBox(const Geometry& place) { return !IsMainWindow(place); }

  // Makes the window active and waits until Wine has given it the keyboard focus.
  void Activate(Window window);
  void PressKey(Window window, const std::string& keys);

  const std::string prefix_;
  std::unique_ptr<Program> program_;

 private:
  std::string codeFile_;  // where report_exit.exe writes the started program's code
};
