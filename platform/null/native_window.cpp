// The null backend's windows and message queue: what a test sets and posts, in place of a
// window system.
#include <algorithm>
#include <stdexcept>

#include "platform/null/records.h"
#include "platform/window_backend.h"
#include "tests/support/call_log.h"

namespace {

bool IsLive(const NativeWindow* window) {
  const std::vector<NativeWindow*>& live = platformState.null.windows;
  return std::find(live.begin(), live.end(), window) != live.end();
}

std::string Describe(const NullMessage& message) {
  const std::string window = nullName(message.window);
  switch (message.kind) {
    case NullMessage::Kind::key:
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

void nullSetScreen(int32_t clientWidth, int32_t clientHeight, int32_t dpi) {
  platformState.null.screenClientSize = {clientWidth, clientHeight};
  platformState.null.screenDpi = dpi;
}

void nullSetClientSize(HWND window, int32_t width, int32_t height) { window->clientSize = {width, height}; }

NullMessage nullKey(HWND window, char key) { return {NullMessage::Kind::key, window, key, 0}; }
NullMessage nullCloseRequest(HWND window) { return {NullMessage::Kind::closeRequest, window, 0, 0}; }
NullMessage nullWindowDestroyed(HWND window) { return {NullMessage::Kind::destroyed, window, 0, 0}; }
NullMessage nullDpiChanged(HWND window, int32_t dpi) { return {NullMessage::Kind::dpiChanged, window, 0, dpi}; }

void nullSetLoopYields(bool yields) { platformState.null.loopYields = yields; }

void nullPostMessage(const NullMessage& message) { platformState.null.messages.push_back(message); }
void nullPostWhenWaiting(const NullMessage& message) { platformState.null.arrivingWhenWaiting.push_back(message); }

// Without a start there is no window system to make a window on.
HWND platformCreateWindow(TForm* form, const WindowSettings& settings) {
  NullState& null = platformState.null;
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

void platformShowWindow(HWND window) { LogCall("platformShowWindow", {nullName(window)}); }
void platformHideWindow(HWND window) { LogCall("platformHideWindow", {nullName(window)}); }

void platformDestroyWindow(HWND window) {
  LogCall("platformDestroyWindow", {nullName(window)});
  std::vector<NativeWindow*>& live = platformState.null.windows;
  if (!IsLive(window)) return;
  live.erase(std::find(live.begin(), live.end(), window));
  delete window;
}

ClientSize platformClientSize(HWND window) { return window->clientSize; }

int32_t platformWindowDpi(HWND window) { return window != nullptr ? window->dpi : platformState.null.screenDpi; }

TakenMessage platformTakeMessage() {
  NullState& null = platformState.null;
  if (!null.messages.empty()) {
    null.taken = null.messages.front();
    null.messages.pop_front();
    LogCall("platformTakeMessage", {}, Describe(null.taken));
    return TakenMessage::message;
  }
  const TakenMessage taken = null.quitPosted ? TakenMessage::quit : TakenMessage::none;
  null.quitPosted = false;
  LogCall("platformTakeMessage", {}, taken == TakenMessage::quit ? "quit" : "none");
  return taken;
}

void platformDispatchMessage() {
  const NullMessage& message = platformState.null.taken;
  LogCall("platformDispatchMessage", {Describe(message)});
  NativeWindow* window = message.window;
  if (!IsLive(window) || window->gone) return;
  switch (message.kind) {
    case NullMessage::Kind::key:
      formsKeyCharacter(window->form, message.key);
      break;
    case NullMessage::Kind::closeRequest:
      formsCloseRequest(window->form);
      break;
    case NullMessage::Kind::destroyed:
      window->gone = true;
      formsWindowGone(window->form);
      break;
    case NullMessage::Kind::dpiChanged:
      window->dpi = message.dpi;
      formsDpiChanged(window->form);
      break;
  }
}

void platformWaitMessage() {
  LogCall("platformWaitMessage");
  NullState& null = platformState.null;
  if (!null.messages.empty() || null.quitPosted) return;
  if (null.arrivingWhenWaiting.empty()) throw std::logic_error("the loop waits for a message that never comes");
  null.messages.push_back(null.arrivingWhenWaiting.front());
  null.arrivingWhenWaiting.pop_front();
}

void platformPostQuitMessage() {
  LogCall("platformPostQuitMessage");
  platformState.null.quitPosted = true;
}

void platformRunFrames(bool (*frame)()) {
  LogCall("platformRunFrames");
  while (frame()) {
  }
}

bool platformLoopYields() { return platformState.null.loopYields; }

void platformShowMessageBox(HWND owner, const std::string& title, const std::string& text) {
  LogCall("platformShowMessageBox", {nullName(owner), title, text});
}
