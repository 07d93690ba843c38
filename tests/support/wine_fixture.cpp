#include "tests/support/wine_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// Wine names every X window of a program after the program's file.
constexpr const char* kWineClass = "quendrel.exe";

// A new file for report_exit.exe to write a code into.
std::string NewCodeFile() {
  static int serial = 0;
  return "/tmp/quendrel-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".code";
}

// The code report_exit.exe wrote; nothing if it wrote none.
std::optional<int> ReadCode(const std::string& file) {
  int code = 0;
  if (std::ifstream in(file); in >> code) return code;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> WineEnvironment(const std::string& prefix) {
  return {"WINEPREFIX=" + prefix, "WINEARCH=win64", "WINEDEBUG=-all", WineDllOverrides()};
}

std::string WineDllOverrides(const std::vector<std::string>& disabled) {
  std::string overrides = "WINEDLLOVERRIDES=mscoree,mshtml";
  for (const std::string& dll : disabled) overrides += "," + dll;
  return overrides + "=;winemenubuilder.exe=d";
}

std::string WithWineEnvironment(const std::string& prefix, const std::string& command) {
  std::string environment;
  for (const std::string& entry : WineEnvironment(prefix)) environment += "'" + entry + "' ";
  return "env " + environment + command;
}

std::string InWinePrefix(const std::string& prefix, const std::string& command) {
  return WithWineEnvironment(prefix, command) + " >/dev/null 2>&1";
}

Geometry PlaceOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  int x = 0, y = 0;
  Window child;
  if (!XGetWindowAttributes(display, window, &attributes) ||
      !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return {-1, -1, 0, 0};
  return {x, y, attributes.width, attributes.height};
}

std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

void OnWineDesktop::SetUp() {
  OnPrivateXServer::SetUp();
  Shell(InWinePrefix(prefix_, "wineserver -k"));
  Shell(InWinePrefix(prefix_, "wineserver -w"));
  // Wine stays until the test ends, so that every command in between finds it running.
  Shell(InWinePrefix(prefix_, "wineserver -p"));
  Shell("DISPLAY=" + server_.Name() + " " + InWinePrefix(prefix_, "wine wineboot"));
}

void OnWineDesktop::TearDown() {
  // A key Wine saw go down and never up would close the next program's window.
  Run("xdotool keyup Escape");
  program_.reset();
  Shell(InWinePrefix(prefix_, "wineserver -k"));
  if (!codeFile_.empty()) std::remove(codeFile_.c_str());
  OnPrivateXServer::TearDown();
}

void OnWineDesktop::Start(const std::string& program, const std::vector<std::string>& launcher,
                          const std::vector<std::string>& environment) {
  if (!codeFile_.empty()) std::remove(codeFile_.c_str());
  codeFile_ = NewCodeFile();
  std::vector<std::string> wine{"wine"};
  wine.insert(wine.end(), launcher.begin(), launcher.end());
  wine.insert(wine.end(), {QUENDREL_REPORT_EXIT, WindowsPath(codeFile_)});
  std::vector<std::string> entries = WineEnvironment(prefix_);
  entries.insert(entries.end(), environment.begin(), environment.end());
  program_ = std::make_unique<Program>(server_.Name(), entries, wine, WindowsPath(program));
}

std::optional<int> OnWineDesktop::WaitForExit(std::chrono::milliseconds timeout) {
  if (!program_ || !program_->WaitForExit(timeout)) return std::nullopt;
  return ReadCode(codeFile_);
}

CommandResult OnWineDesktop::RunToEnd(const std::string& program, const std::string& arguments) {
  const std::string codeFile = NewCodeFile();
  CommandResult result = Shell(WithWineEnvironment(
      prefix_, "env DISPLAY=" + server_.Name() + " wine '" QUENDREL_REPORT_EXIT "' '" + WindowsPath(codeFile) + "' '" +
                   WindowsPath(program) + "' " + arguments + " 2>&1"));
  result.status = ReadCode(codeFile).value_or(-1);
  std::remove(codeFile.c_str());
  return result;
}

Window OnWineDesktop::WaitForShown(bool (*fits)(const Geometry&)) {
  Window shown = None;
  PollUntil(kPatience, [&] {
    std::vector<Window> showing;
    for (Window window : FindWindows(observer_, kWineClass))
      if (PlaceOf(observer_, window).width > 1) showing.push_back(window);
    shown = showing.size() == 1 && fits(PlaceOf(observer_, showing.front())) ? showing.front() : None;
    return shown != None;
  });
  return shown;
}

void OnWineDesktop::Activate(Window window) {
  Run("xdotool windowactivate --sync " + std::to_string(window));
  // The window manager calls a window active before Wine takes the focus, and Wine drops a key
  // that comes in between: it reaches the program only once Wine has given the window the focus.
  WaitForFocus(observer_, window, kPatience);
}

void OnWineDesktop::PressKey(Window window, const std::string& keys) {
  Activate(window);
  Run("xdotool key " + keys);
}
