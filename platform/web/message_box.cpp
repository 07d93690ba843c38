// The error box in a page: a modal dialog with the text and an OK button. The page cannot
// block, so the call returns at once and the box holds the loop instead (message_queue.cpp):
// no frame of the core runs, and no key reaches the form, until it is closed. Boxes asked for
// while one is open queue behind it. Esc in the box closes it, as OK does.
#include <emscripten.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/web/native_window.h"
#include "platform/web/web_state.h"

namespace {

EM_JS(int, webOpenBox, (const char* title, const char* text), {
  if (typeof document === "undefined") return 0;
  Module.webBoxes = Module.webBoxes || [];
  const box = {title : UTF8ToString(title), text : UTF8ToString(text)};
  Module.webBoxes.push(box);
  const show = () => {
    const next = Module.webBoxes[0];
    const dialog = document.createElement("dialog");
    dialog.className = "error-box";
    dialog.setAttribute("aria-label", next.title);
    const heading = document.createElement("h1");
    heading.textContent = next.title;
    const message = document.createElement("p");
    message.textContent = next.text;
    message.style.whiteSpace = "pre-line";
    const form = document.createElement("form");
    form.method = "dialog";
    const ok = document.createElement("button");
    ok.textContent = "OK";
    form.appendChild(ok);
    dialog.append(heading, message, form);
    dialog.addEventListener("close", () => {
      dialog.remove();
      Module.webBoxes.shift();
      if (Module.webBoxes.length > 0) show();
      _webBoxClosed();
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    ok.focus();
  };
  if (Module.webBoxes.length === 1) show();
  return 1;
});

}  // namespace

// The window waiting behind the last box shows once it is closed.
extern "C" EMSCRIPTEN_KEEPALIVE void webBoxClosed() {
  if (--webState.openBoxes == 0) webUpdateWindowShown();
}

void platformShowMessageBox(HWND, const std::string& title, const std::string& text) {
  if (webOpenBox(title.c_str(), text.c_str())) {
    ++webState.openBoxes;
    return;
  }
  // No page to show it in (under node): standard error, as a console program says it.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}
