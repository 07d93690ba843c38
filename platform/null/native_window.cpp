// The null backend's windows and message queue: what a test sets and posts, in place of a
// window system.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/forms.h"
#include "platform/null/call_log.h"
#include "platform/null/records.h"

namespace {

// Looks only at the address, so it can be asked about a window that has been deleted, as a message
// still in the queue may name one.
bool IsLive(const NativeWindow* window) {
  const std::vector<NativeWindow*>& live = nullState.windows;
  return std::find(live.begin(), live.end(), window) != live.end();
}

std::string Describe(const NullMessage& message) {
  const std::string window = nullName(message.window);
  switch (message.kind) {
    case NullMessage::Kind::key:
      // The cast keeps bytes above 127 positive: '\xE9' is logged as 233 whether or not char is
      // signed.
      return "key(" + window + "," + std::to_string(static_cast<unsigned char>(message.key)) + ")";
    case NullMessage::Kind::closeRequest:
      return "closeRequest(" + window + ")";
    case NullMessage::Kind::destroyed:
      return "destroyed(" + window + ")";
    case NullMessage::Kind::dpiChanged:
      return "dpiChanged(" + window + "," + std::to_string(message.dpi) + ")";
  }
  return "";
}

}  // namespace

// Windows that already exist keep their size and DPI; platformCreateWindow copies these values
// into each new one.
void nullSetScreen(int32_t clientWidth, int32_t clientHeight, int32_t dpi) {
  nullState.screenClientSize = {clientWidth, clientHeight};
  nullState.screenDpi = dpi;
}

// Changes the stored size without posting a message, so the program sees it at its next
// platformClientSize. The window must be live, as it is written to unchecked.
void nullSetClientSize(HWND window, int32_t width, int32_t height) { window->clientSize = {width, height}; }

// These makers only build the message, with 0 in the fields its kind does not use; nothing is
// queued until it is posted.
NullMessage nullKey(HWND window, char key) { return {NullMessage::Kind::key, window, key, 0}; }
NullMessage nullCloseRequest(HWND window) { return {NullMessage::Kind::closeRequest, window, 0, 0}; }
NullMessage nullWindowDestroyed(HWND window) { return {NullMessage::Kind::destroyed, window, 0, 0}; }
NullMessage nullDpiChanged(HWND window, int32_t dpi) { return {NullMessage::Kind::dpiChanged, window, 0, dpi}; }

void nullSetLoopYields(bool yields) { nullState.loopYields = yields; }

void nullPostMessage(const NullMessage& message) { nullState.messages.push_back(message); }
// Held apart from the ordinary queue: platformTakeMessage does not see it until
// platformWaitMessage moves it over.
void nullPostWhenWaiting(const NullMessage& message) { nullState.arrivingWhenWaiting.push_back(message); }

// Without a start there is no window system to make a window on.
HWND platformCreateWindow(TForm* form, const WindowSettings& settings) {
  NullState& null = nullState;
  if (!null.started) {
    LogCall("platformCreateWindow", {settings.caption}, "null");
    return nullptr;
  }
  auto* window = new NativeWindow{++null.windowsMade, form, settings.caption, null.screenClientSize, null.screenDpi,
                                  0, false};
  null.windows.push_back(window);
  LogCall("platformCreateWindow", {settings.caption}, nullName(window));
  return window;
}

// Showing and hiding are only logged; the window's record keeps no trace of either.
void platformShowWindow(HWND window) { LogCall("platformShowWindow", {nullName(window)}); }
void platformHideWindow(HWND window) { LogCall("platformHideWindow", {nullName(window)}); }

void platformDestroyWindow(HWND window) {
  LogCall("platformDestroyWindow", {nullName(window)});
  std::vector<NativeWindow*>& live = nullState.windows;
  // Destroying a window twice is logged twice but deletes once. Messages still queued for the
  // window stay there, and platformDispatchMessage drops them.
  if (!IsLive(window)) return;
  live.erase(std::find(live.begin(), live.end(), window));
  delete window;
}

ClientSize platformClientSize(HWND window) { return window->clientSize; }

// Without a window the screen's DPI answers, whereas platformClientSize needs a live window.
int32_t platformWindowDpi(HWND window) { return window != nullptr ? window->dpi : nullState.screenDpi; }

bool platformTakeMessage() {
  NullState& null = nullState;
  if (null.messages.empty()) {
    LogCall("platformTakeMessage", {}, "none");
    return false;
  }
  // The message moves to `taken`, where platformDispatchMessage finds it, so each take must be
  // followed by its dispatch before the next take overwrites it.
  null.taken = null.messages.front();
  null.messages.pop_front();
  LogCall("platformTakeMessage", {}, Describe(null.taken));
  return true;
}

void platformDispatchMessage() {
  const NullMessage& message = nullState.taken;
  LogCall("platformDispatchMessage", {Describe(message)});
  NativeWindow* window = message.window;
  // A message can outlast its window, so the list is checked before `gone` is read from the
  // record. A window destroyed from outside keeps its record, marked gone, until
  // platformDestroyWindow, and gets no further messages meanwhile.
  if (!IsLive(window) || window->gone) return;
  switch (message.kind) {
    case NullMessage::Kind::key:
      formsKeyCharacter(window->form, message.key);
      break;
    case NullMessage::Kind::closeRequest:
      formsCloseRequest(window->form);
      break;
    case NullMessage::Kind::destroyed:
      // Marked before the form is told, so that a message dispatched from within the form's
      // handler no longer reaches this window.
      window->gone = true;
      formsWindowGone(window->form);
      break;
    case NullMessage::Kind::dpiChanged:
      // Stored first, so that platformWindowDpi already gives the new value when the form handles
      // the change.
      window->dpi = message.dpi;
      formsDpiChanged(window->form);
      break;
  }
}

void platformWaitMessage() {
  LogCall("platformWaitMessage");
  NullState& null = nullState;
  // A message already waiting ends the wait at once and leaves the arriving ones for later.
  if (!null.messages.empty()) return;
  if (null.arrivingWhenWaiting.empty()) throw std::logic_error("the loop waits for a message that never comes");
  // One message arrives per wait, in the order posted. It is only queued here; the next
  // platformTakeMessage picks it up.
  null.messages.push_back(null.arrivingWhenWaiting.front());
  null.arrivingWhenWaiting.pop_front();
}

void nullRunFramesItself(bool itself) { nullState.runsFramesItself = itself; }

bool platformRunFrames(bool (*frame)()) {
  LogCall("platformRunFrames", {}, nullState.runsFramesItself ? "true" : "false");
  // The frame is kept only when the backend runs frames itself; otherwise the false result leaves
  // the looping to the caller.
  if (nullState.runsFramesItself) nullState.frame = frame;
  return nullState.runsFramesItself;
}

bool nullRunFrame() {
  // Without a frame handed over there is nothing to run, and false says the loop is over.
  if (nullState.frame == nullptr) return false;
  // The teardown at the end of the last frame stops the backend, which forgets the frame.
  return nullState.frame();
}

bool platformLoopYields() { return nullState.loopYields; }

// No screen: the text goes to standard error, as a program without a window system says it.
void platformShowMessageBox(HWND owner, const std::string& title, const std::string& text) {
  LogCall("platformShowMessageBox", {nullName(owner), title, text});
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}
