// The conformance suite's outside on X11: a private Xvfb with no window manager, and a
// connection of the suite's own to it, through which it sends what a user's keys and window
// manager would send and looks at the program's windows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/x11/native_window.h"
#include "tests/platform/conformance/conformance.h"
#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace conformance {
namespace {

// The X errors of the outside's requests while they are checked; the program's errors go on to
// the program's handler.
struct CheckedErrors {
  Display* display = nullptr;
  bool seen = false;
  XErrorHandler others = nullptr;
};
CheckedErrors checked;

int RecordCheckedError(Display* display, XErrorEvent* event) {
  if (display == checked.display) {
    checked.seen = true;
    return 0;
  }
  return checked.others != nullptr ? checked.others(display, event) : 0;
}

class X11Outside : public Outside {
 public:
  X11Outside() : Outside(kX11Offers) {
    // A second thread here talks to the server while the loop or the error box runs, each on a
    // connection of its own; Xlib's shared state still needs its locks, taken before any call.
    XInitThreads();
    server_.emplace(XServerOptions{.windowManager = false});
    if (server_->Name().empty()) return;
    setenv("DISPLAY", server_->Name().c_str(), 1);
    observer_ = XOpenDisplay(server_->Name().c_str());
  }
  ~X11Outside() override {
    if (observer_ != nullptr) XCloseDisplay(observer_);
  }

  void WatchThisThread() override { thread_ = gettid(); }

  bool Press(HWND window, Key key) override {
    switch (key) {
      case Key::escape:
        return SendKey(window->xid, XK_Escape, 0);
      case Key::ctrlBracket:
        return SendKey(window->xid, XK_bracketleft, ControlMask);
      case Key::letterA:
        return SendKey(window->xid, XK_a, 0);
      case Key::enter:
        return SendKey(window->xid, XK_Return, 0);
      case Key::bracket:
        return SendKey(window->xid, XK_bracketleft, 0);
    }
    return false;
  }

  // What the window manager sends for the close box, Alt+F4 and the window menu's Close.
  bool RequestClose(HWND window) override {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window->xid;
    event.xclient.message_type = XInternAtom(observer_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(observer_, "WM_DELETE_WINDOW", False));
    return Checked([&] { return XSendEvent(observer_, window->xid, False, NoEventMask, &event); });
  }

  bool DestroyWindow(HWND window) override {
    return Checked([&] { return XDestroyWindow(observer_, window->xid); });
  }

  bool ExistsHidden(HWND window) override {
    XWindowAttributes attributes;
    return window->xid != None && XGetWindowAttributes(observer_, window->xid, &attributes) &&
           attributes.map_state == IsUnmapped;
  }

  // A thread blocked waiting for the next event sleeps; a loop that spun would be running or
  // ready to run.
  bool LoopAsleep() override {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S';
  }

  bool DismissErrorBox() override {
    const Window box = WaitForWindow(observer_, "QuendrelError", kPatience);
    return box != None && SendKey(box, XK_Return, 0);
  }

  // With no window manager there is no frame: the outer place is the window's own.
  std::optional<Place> OuterPlace(HWND window) override {
    XWindowAttributes attributes{};
    const bool viewable = PollUntil(kPatience, [&] {
      return XGetWindowAttributes(observer_, window->xid, &attributes) && attributes.map_state == IsViewable;
    });
    if (!viewable) return std::nullopt;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(observer_, window->xid, DefaultRootWindow(observer_), 0, 0, &x, &y, &child);
    return Place{x, y, attributes.width, attributes.height};
  }

  // No such road on X11 (kX11Offers).
  bool SuggestPlaceAtDpi(HWND, int, const Place&) override { return false; }

 private:
  // Sends the requests and waits until the server has taken them: false when it refused one.
  bool Checked(const std::function<Status()>& requests) {
    checked.display = observer_;
    checked.seen = false;
    checked.others = XSetErrorHandler(RecordCheckedError);
    const Status sent = requests();
    XSync(observer_, False);
    XSetErrorHandler(checked.others);
    return sent != 0 && !checked.seen;
  }

  bool SendKey(Window target, KeySym symbol, unsigned modifiers) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = observer_;
    event.xkey.window = target;
    event.xkey.root = DefaultRootWindow(observer_);
    event.xkey.keycode = XKeysymToKeycode(observer_, symbol);
    event.xkey.state = modifiers;
    event.xkey.same_screen = True;
    return Checked([&] { return XSendEvent(observer_, target, False, KeyPressMask, &event); });
  }

  std::optional<XServer> server_;
  Display* observer_ = nullptr;
  pid_t thread_ = 0;
};

}  // namespace

Outside& TheOutside() {
  static X11Outside outside;
  return outside;
}

}  // namespace conformance
