// The window framework's conformance suite: the cases every backend must pass, the same on each
// real one (X11 on Xvfb, Win32 under Wine, the page in chromium where a case applies). A backend
// gives the suite an Outside: what a user or the system does to the program's window from
// outside, and what can be told of the window from there. A new backend is checked by writing
// its Outside and running the suite on it (docs/ARCHITECTURE.md, "Adding a backend").
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

#include "platform/forms.h"
#include "tests/support/table_case.h"

namespace conformance {

using namespace std::chrono_literals;

// Everything a case waits for comes within this, however busy the machine.
inline constexpr auto kPatience = 30s;

// The keys the cases type, each as the character it types. Ctrl+[ types Esc's 27 as well.
enum class Key { escape, ctrlBracket, letterA, enter, bracket };

// How a case asks the loop to end: a key typed at the window, the close request (the close box,
// the window menu's Close), the form's own Close, or the window destroyed from outside.
enum class Road { escape, ctrlBracket, closeRequest, formClose, windowDestroyed };

struct CloseRoad : TableCase {
  Road road;
  bool windowLives;  // the window still exists, hidden, when the form's OnDestroy runs
};

inline constexpr CloseRoad kCloseRoads[] = {
    {"Escape", Road::escape, true},
    {"CtrlBracket", Road::ctrlBracket, true},
    {"CloseRequest", Road::closeRequest, true},
    {"FormClose", Road::formClose, true},
    {"WindowDestroyed", Road::windowDestroyed, false},
};

// Keys that type characters other than 27: none of them ends the loop, and the form sees each
// as the character it types.
struct TypedKey {
  Key key;
  char character;
};
inline constexpr TypedKey kOtherKeys[] = {{Key::letterA, 'a'}, {Key::enter, '\r'}, {Key::bracket, '['}};

struct Place {
  int x, y, width, height;
};

// What a system has from outside, declared up front by its Outside. A case on something declared
// fails when the action fails; a case on something the system lacks is skipped there.
struct Offers {
  unsigned closeRoads;      // RoadSet
  bool loopBlocks;          // the loop sleeps until the next message, rather than yielding per frame
  bool suggestsPlaceAtDpi;  // a move to a screen of another DPI comes with a place and size there
  constexpr bool Has(Road road) const { return (closeRoads >> static_cast<int>(road) & 1) != 0; }
};

constexpr unsigned RoadSet(std::initializer_list<Road> roads) {
  unsigned set = 0;
  for (Road road : roads) set |= 1u << static_cast<int>(road);
  return set;
}

// X tells a window of no move to a screen of another DPI: the backend takes every window at 96.
inline constexpr Offers kX11Offers{
    RoadSet({Road::escape, Road::ctrlBracket, Road::closeRequest, Road::formClose, Road::windowDestroyed}), true,
    false};
// Windows lets only the thread that made a window destroy it: nothing outside the program can.
inline constexpr Offers kWin32Offers{RoadSet({Road::escape, Road::ctrlBracket, Road::closeRequest, Road::formClose}),
                                     true, true};
// A page has no close box, no window to destroy from outside and no place on a screen, and its
// loop yields every frame. Ctrl+[ is no road there: the page leaves Ctrl keys to the browser.
inline constexpr Offers kPageOffers{RoadSet({Road::escape, Road::formClose}), false, false};

// What the suite does from outside the program on one backend. An action returns false when it
// failed; the Outside offers only what its system has.
class Outside {
 public:
  explicit Outside(const Offers& systemOffers) : offers(systemOffers) {}
  virtual ~Outside() = default;
  const Offers& offers;
  // The loop's thread, before a case runs its loop there: the thread LoopAsleep watches.
  virtual void WatchThisThread() = 0;
  virtual bool Press(HWND window, Key key) = 0;
  virtual bool RequestClose(HWND window) = 0;
  virtual bool DestroyWindow(HWND window) = 0;
  // Whether the window exists and is hidden.
  virtual bool ExistsHidden(HWND window) = 0;
  // Whether the watched thread sleeps, as a loop blocked waiting for the next message does.
  virtual bool LoopAsleep() = 0;
  // From a thread of its own: waits for the program's error box and closes it with OK. False when
  // none came in time.
  virtual bool DismissErrorBox() = 0;
  // The window's outer place and size on the screen, frame included, once it is shown.
  virtual std::optional<Place> OuterPlace(HWND window) = 0;
  // The system moving the window to a screen of another DPI and suggesting a place and size
  // there.
  virtual bool SuggestPlaceAtDpi(HWND window, int dpi, const Place& suggested) = 0;
};

// The backend's, which its file of the suite gives.
Outside& TheOutside();

// Asks until the answer is yes or the limit has passed; false then.
inline bool PollUntil(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace conformance
