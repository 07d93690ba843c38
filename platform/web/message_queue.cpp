// The message queue in a page: the keys the page's listener queued. A page cannot block, so the
// loop is the browser's: one frame of the core per animation frame, until the core says it has
// ended. The page's state (window.quendrelPage) says how far it
// has come, for whoever looks at the page.
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/web/native_window.h"
#include "platform/web/web_state.h"

namespace {

EM_JS(void, webPublish, (const char* state, double frames, double lineVertices, int contexts, int deviceContexts), {
  if (typeof window === "undefined") return;
  const earlier = window.quendrelPage;
  window.quendrelPage = {
    state : UTF8ToString(state),
    frames : frames,
    lineVertices : lineVertices,
    contexts : contexts,
    deviceContexts : deviceContexts,
    // Milliseconds from navigation to the end of the first frame, for the start-time report.
    firstFrameMs : earlier && earlier.firstFrameMs !== undefined ? earlier.firstFrameMs
                                                                  : frames > 0 ? performance.now() : undefined,
  };
});

// The end, in the page where the window was and on the console.
EM_JS(void, webShowEnded, (const char* text), {
  console.log("quendrel: " + UTF8ToString(text));
  if (typeof document === "undefined") return;
  const note = document.createElement("p");
  note.id = "ended";
  note.textContent = UTF8ToString(text);
  document.body.appendChild(note);
});

constexpr const char* kEndedText = "Quendrel has ended. Reload the page to start it again.";

void Publish(const char* state) {
  const WebState& web = webState;
  webPublish(state, double(web.frames), double(web.lineVerticesInFrame), web.liveContexts,
             int(web.deviceContexts.size()));
}

// An open error box holds the loop, as a modal box's own loop would on the desktop: no frame
// of the core runs until OK.
void AnimationFrame() {
  WebState& web = webState;
  if (web.openBoxes > 0) {
    Publish("box");
    return;
  }
  if (web.frame()) {
    ++web.frames;
    Publish("running");
    return;
  }
  emscripten_cancel_main_loop();
  web.frame = nullptr;
  Publish("ended");
  webShowEnded(kEndedText);
}

}  // namespace

bool platformTakeMessage() {
  WebState& web = webState;
  if (web.messages.empty()) return false;
  web.taken = web.messages.front();
  web.messages.pop_front();
  return true;
}

void platformDispatchMessage() {
  const WebMessage message = webState.taken;
  webState.taken = WebMessage{nullptr, 0};
  if (message.window != nullptr) formsKeyCharacter(message.window->form, message.key);
}

// The next animation frame comes anyway.
void platformWaitMessage() {}

bool platformRunFrames(bool (*frame)()) {
  webState.frame = frame;
  Publish("running");
  // 0: at the browser's animation-frame rate; false: returns now, and the page keeps running.
  emscripten_set_main_loop(AnimationFrame, 0, false);
  return true;
}
