// The conformance suite's outside on Windows: what the system posts to the program's window for
// a user's keys, its close box and a move to another screen, and what it tells of the window.
// It needs a display: tests/app/wine_window_test runs it under Wine on its X server, once at 96
// DPI and once at 144.
#include "platform/system_api.h"
#include "tests/platform/conformance/conformance.h"

namespace conformance {
namespace {

// 100-nanosecond units of a FILETIME.
uint64_t Ticks(const FILETIME& time) { return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime; }

class Win32Outside : public Outside {
 public:
  Win32Outside() : Outside(kWin32Offers) {}
  ~Win32Outside() override {
    if (thread_ != nullptr) CloseHandle(thread_);
  }

  // No key is held when a case starts: a Ctrl+[ of an earlier case let go of.
  void WatchThisThread() override {
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    if (thread_ != nullptr) CloseHandle(thread_);
    thread_ = OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId());
  }

  // A key press as the keyboard's driver posts it; the loop's TranslateMessage makes the
  // character of it, with Ctrl held for Ctrl+[ in the loop thread's keyboard state.
  bool Press(HWND window, Key key) override {
    UINT virtualKey = 0;
    switch (key) {
      case Key::escape:
        virtualKey = VK_ESCAPE;
        break;
      case Key::ctrlBracket:
        HoldControl();
        virtualKey = VK_OEM_4;
        break;
      case Key::letterA:
        virtualKey = 'A';
        break;
      case Key::enter:
        virtualKey = VK_RETURN;
        break;
      case Key::bracket:
        virtualKey = VK_OEM_4;
        break;
    }
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    return PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | scanCode) != 0;
  }

  // The close box, as the system sends it.
  bool RequestClose(HWND window) override { return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) != 0; }

  // No such road on Windows (kWin32Offers).
  bool DestroyWindow(HWND) override { return false; }

  bool ExistsHidden(HWND window) override { return IsWindow(window) && !IsWindowVisible(window); }

  // A thread blocked waiting for the next message uses no processor time.
  bool LoopAsleep() override {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread_, &created, &exited, &kernel, &user)) return false;
    const uint64_t before = Ticks(kernel) + Ticks(user);
    Sleep(200);
    if (!GetThreadTimes(thread_, &created, &exited, &kernel, &user)) return false;
    return Ticks(kernel) + Ticks(user) - before < 100000;  // under 10 ms of 200
  }

  // The system's message box, titled after the program.
  bool DismissErrorBox() override {
    HWND box = nullptr;
    if (!PollUntil(kPatience, [&] { return (box = FindWindowA("#32770", "Quendrel")) != nullptr; })) return false;
    return PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) != 0;
  }

  std::optional<Place> OuterPlace(HWND window) override {
    if (!PollUntil(kPatience, [&] { return IsWindowVisible(window) != 0; })) return std::nullopt;
    RECT outer{};
    GetWindowRect(window, &outer);
    return Place{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
  }

  // Unlike SendMessageA's, its result tells a send that failed (a handle that is no window).
  bool SuggestPlaceAtDpi(HWND window, int dpi, const Place& suggested) override {
    RECT rectangle{suggested.x, suggested.y, suggested.x + suggested.width, suggested.y + suggested.height};
    const auto limit = static_cast<UINT>(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count());
    return SendMessageTimeoutA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rectangle),
                               SMTO_NORMAL, limit, nullptr) != 0;
  }

 private:
  static void HoldControl() {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
  }

  HANDLE thread_ = nullptr;
};

}  // namespace

Outside& TheOutside() {
  static Win32Outside outside;
  return outside;
}

}  // namespace conformance
