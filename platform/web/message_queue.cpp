// The message queue in a page: the keys the page's listener queued and the window's DPI
// changes. A page cannot block, so the loop is the browser's: one frame of the
// core per animation frame, until the core says it has ended. The page's state
// (window.quendrelPage) says how far it has come, for whoever looks at the page.
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/web/native_window.h"
#include "platform/web/page_notes.h"
#include "platform/web/web_state.h"

namespace {

// The page's state reads the backend's figures when it is read, so that a frame costs the page
// nothing; the page's script hears of each change of state (Module.pageState).
EM_JS(void, webDefinePageState, (), {
  if (typeof window === "undefined" || window.quendrelPage) return;
  const state = () => ["running", "box", "ended"][_webPageFigure(0)];
  window.quendrelPage = {
    get state() { return state(); },
    get frames() { return _webPageFigure(1); },
    get presented() { return _webPageFigure(2); },
    get lineVertices() { return _webPageFigure(3); },
    get contexts() { return _webPageFigure(4); },
    get deviceContexts() { return _webPageFigure(5); },
    // Milliseconds from navigation to the end of the first presented frame, for the
    // start-time report.
    get firstFrameMs() {
      const ms = _webPageFigure(6);
      return ms < 0 ? undefined : ms;
    },
  };
});

EM_JS(void, webPageStateChanged, (), {
  if (typeof Module.pageState === "function") Module.pageState(window.quendrelPage);
});

constexpr const char* kEndedNote = "ended";
constexpr const char* kEndedText = "Quendrel has ended. Reload the page to start it again.";

// 0 running, 1 an error box holds the loop, 2 ended.
int PageState() {
  const WebState& web = webState;
  return web.ended ? 2 : web.openBoxes > 0 ? 1 : 0;
}

// An open error box holds the loop, as a modal box's own loop would on the desktop: no frame
// of the core runs until OK.
void AnimationFrame() {
  WebState& web = webState;
  const int before = PageState();
  const uint64_t presented = web.presented;
  webFollowCanvas();
  if (web.openBoxes == 0) {
    if (web.frame()) {
      ++web.frames;
    } else {
      emscripten_cancel_main_loop();
      web.frame = nullptr;
      web.ended = true;
    }
  }
  if (presented == 0 && web.presented > 0) web.firstFrameMs = emscripten_get_now();
  if (PageState() != before || (presented == 0 && web.presented > 0)) webPageStateChanged();
  if (web.ended) webPageNote(kEndedNote, kEndedText);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE double webPageFigure(int which) {
  const WebState& web = webState;
  switch (which) {
    case 0: return PageState();
    case 1: return double(web.frames);
    case 2: return double(web.presented);
    case 3: return double(web.lineVerticesInFrame);
    case 4: return double(web.renderingContexts.size());
    case 5: return double(web.deviceContexts.size());
    case 6: return web.firstFrameMs;
  }
  return 0;
}

bool platformTakeMessage() {
  WebState& web = webState;
  if (web.messages.empty()) return false;
  web.taken = web.messages.front();
  web.messages.pop_front();
  return true;
}

void platformDispatchMessage() {
  const WebMessage message = webState.taken;
  webState.taken = WebMessage{nullptr, WebMessage::Kind::key, 0};
  if (message.window == nullptr) return;
  switch (message.kind) {
    case WebMessage::Kind::key:
      formsKeyCharacter(message.window->form, message.key);
      break;
    case WebMessage::Kind::dpiChanged:
      formsDpiChanged(message.window->form);
      break;
  }
}

// The next animation frame comes anyway.
void platformWaitMessage() {}

bool platformLoopYields() { return true; }

bool platformRunFrames(bool (*frame)()) {
  webState.frame = frame;
  webDefinePageState();
  webPageStateChanged();
  // 0: at the browser's animation-frame rate; false: returns now, and the page keeps running.
  emscripten_set_main_loop(AnimationFrame, 0, false);
  return true;
}
