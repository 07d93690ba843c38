// The window in a page: a canvas of the client size in CSS pixels, its backing store at the
// device's pixel ratio so that lines stay one device pixel wide and sharp. Hidden until shown;
// the page's title is the window's caption.
#include "platform/web/native_window.h"

#include <emscripten.h>

#include <cerrno>
#include <cmath>

#include "platform/backend.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/web_state.h"

namespace {

// Sizes the canvas and takes the caption as the page's title; false when the page has no such
// canvas (or no page at all, under node).
EM_JS(int, webAdoptCanvas, (const char* selector, const char* caption, int width, int height), {
  if (typeof document === "undefined") return 0;
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!(canvas instanceof HTMLCanvasElement)) return 0;
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = width + "px";
  canvas.style.height = height + "px";
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  canvas.style.visibility = "hidden";
  document.title = UTF8ToString(caption);
  // The character a key types, as the desktop's keyboard gives it; keys that type none, and
  // those the browser keeps for itself (with Ctrl, Alt or Meta), give nothing.
  Module.webKeyListener = (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const named = {Escape : 27, Enter : 13, Backspace : 8, Tab : 9}[event.key];
    const code = named !== undefined ? named : event.key.length === 1 ? event.key.charCodeAt(0) : 0;
    if (code > 0 && code < 256) _webPostKey(code);
  };
  window.addEventListener("keydown", Module.webKeyListener);
  return 1;
});

EM_JS(void, webForgetCanvas, (), {
  if (Module.webKeyListener) window.removeEventListener("keydown", Module.webKeyListener);
  Module.webKeyListener = null;
});

// While an error box is open the window waits behind it: it is shown once the boxes are closed.
EM_JS(void, webSetCanvasShown, (const char* selector, int shown), {
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas) return;
  Module.webCanvas = canvas;
  Module.webCanvasShown = !!shown;
  const boxOpen = Module.webBoxes && Module.webBoxes.length > 0;
  canvas.style.visibility = shown && !boxOpen ? "visible" : "hidden";
});

EM_JS(double, webPixelRatio, (), { return typeof window === "undefined" ? 1 : window.devicePixelRatio || 1; });

int32_t AtPixelRatio(int32_t cssPixels) { return int32_t(std::lround(cssPixels * webPixelRatio())); }

}  // namespace

HWND platformCreateWindow(TForm* form, const WindowSettings& settings) {
  if (webState.window != nullptr) {
    standInSetError(EBUSY, "The page has one canvas, and a window has it already.");
    return nullptr;
  }
  if (!webAdoptCanvas(kWebCanvas, settings.caption.c_str(), kWebClientWidth, kWebClientHeight)) {
    standInSetError(ENODEV, std::string("The page has no canvas \"") + kWebCanvas + "\" to be the window.");
    return nullptr;
  }
  webState.window = new NativeWindow{form, kWebCanvas};
  return webState.window;
}

void platformShowWindow(HWND window) { webSetCanvasShown(window->canvas.c_str(), 1); }
void platformHideWindow(HWND window) { webSetCanvasShown(window->canvas.c_str(), 0); }

void platformDestroyWindow(HWND window) {
  WebState& web = webState;
  if (window != web.window) return;
  webForgetCanvas();
  std::erase_if(web.messages, [&](const WebMessage& message) { return message.window == window; });
  if (web.taken.window == window) web.taken = WebMessage{nullptr, 0};
  web.window = nullptr;
  delete window;
}

// In device pixels: what the drawing buffer holds and the viewport covers.
ClientSize platformClientSize(HWND) { return {AtPixelRatio(kWebClientWidth), AtPixelRatio(kWebClientHeight)}; }

// A device pixel ratio of 1.5 is the desktop's 150 %.
int32_t platformWindowDpi(HWND) { return AtPixelRatio(kDefaultDpi); }

EMSCRIPTEN_KEEPALIVE void webPostKey(int character) {
  WebState& web = webState;
  if (web.window == nullptr || web.openBoxes > 0) return;
  web.messages.push_back(WebMessage{web.window, char(character)});
}
