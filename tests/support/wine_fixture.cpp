#include "tests/support/wine_fixture.h"

namespace {

// Wine names every X window of a program after the program's file.
constexpr const char* kWineClass = "quendrel.exe";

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
  OnPrivateXServer::TearDown();
}

void OnWineDesktop::Start(const std::string& program, const std::vector<std::string>& launcher,
                          const std::vector<std::string>& environment) {
  std::vector<std::string> wine{"wine"};
  wine.insert(wine.end(), launcher.begin(), launcher.end());
  std::vector<std::string> entries = WineEnvironment(prefix_);
  entries.insert(entries.end(), environment.begin(), environment.end());
  program_ = std::make_unique<Program>(server_.Name(), entries, wine, program);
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
