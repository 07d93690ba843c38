// The window in a page: a canvas, its backing store in device pixels at the size the canvas is
// shown, so that lines stay one device pixel wide and sharp at any pixel ratio and on any
// screen; the DPI follows the device pixel ratio, and its change reaches the form as a message,
// as a desktop's does. Hidden until shown; the page's title is the window's caption.
#include "platform/web/native_window.h"

#include <emscripten.h>

#include <cerrno>
#include <cmath>

#include "platform/backend.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/page_notes.h"
#include "platform/web/web_state.h"

namespace {

constexpr const char* kNoWebGLNote = "no-webgl";
constexpr const char* kNoWebGLText =
    "WebGL is not available in this browser, so Quendrel has nothing to draw with. Press Esc, or close the tab, "
    "to end it.";

// Takes the canvas into the page (still invisible) and the caption as the page's title, and
// watches what the window must follow; writes the backing store's size and returns the device
// pixel ratio, or 0 when the page has no such canvas (or there is no page, under node).
EM_JS(double, webAdoptCanvas, (const char* selector, const char* caption, int* size), {
  if (typeof document === "undefined") return 0;
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!(canvas instanceof HTMLCanvasElement)) return 0;
  canvas.hidden = false;
  canvas.style.visibility = "hidden";
  document.title = UTF8ToString(caption);
  const stop = new AbortController();
  const view = {canvas, stop, pending : null, ratio : window.devicePixelRatio || 1};
  Module.webView = view;
  // The device pixels the canvas covers: its CSS size times the ratio, rounded, or as the
  // browser snaps it to the screen's pixels where it says so (a ResizeObserver's
  // device-pixel-content-box). An emulated ratio (a test's) leaves that box at the real
  // screen's: it counts only while it agrees with the ratio to a pixel.
  const measure = (entry) => {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const size = [ Math.round(box.width * ratio), Math.round(box.height * ratio) ];
    const exact = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    const agrees = exact && Math.abs(exact.inlineSize - size[0]) <= 1 && Math.abs(exact.blockSize - size[1]) <= 1;
    return agrees ? [ exact.inlineSize, exact.blockSize ] : size;
  };
  const initial = measure(null);
  canvas.width = initial[0];
  canvas.height = initial[1];
  HEAP32.set(initial, size >> 2);
  // Applied at the next animation frame, before it draws: a resize clears the canvas.
  view.observer = new ResizeObserver((entries) => { view.pending = measure(entries[entries.length - 1]); });
  try {
    view.observer.observe(canvas, {box : "device-pixel-content-box"});
  } catch (error) {
    view.observer.observe(canvas);  // a browser that does not count device pixels
  }
  view.measure = measure;
  // The character a key types, as the desktop's keyboard gives it; keys that type none, and
  // those the browser keeps for itself (with Ctrl, Alt or Meta), give nothing.
  window.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const named = {Escape : 27, Enter : 13, Backspace : 8, Tab : 9}[event.key];
    const code = named !== undefined ? named : event.key.length === 1 ? event.key.charCodeAt(0) : 0;
    if (code > 0 && code < 256) _webPostKey(code);
  }, {signal : stop.signal});
  return view.ratio;
});

// The size the canvas takes now, when it changed, into size; and the device pixel ratio. A
// ratio that changed while the canvas's size in device pixels was not seen to (an emulated
// ratio, a browser without device-pixel-content-box) is followed all the same.
EM_JS(double, webTakeCanvasSize, (int* size, int* changed), {
  const view = Module.webView;
  const ratio = window.devicePixelRatio || 1;
  if (ratio !== view.ratio) {
    view.ratio = ratio;
    view.pending = view.pending || view.measure(null);
  }
  const pending = view.pending;
  view.pending = null;
  HEAP32[changed >> 2] = 0;
  if (pending && (pending[0] !== view.canvas.width || pending[1] !== view.canvas.height)) {
    view.canvas.width = pending[0];
    view.canvas.height = pending[1];
    HEAP32.set(pending, size >> 2);
    HEAP32[changed >> 2] = 1;
  }
  return ratio;
});

// The window is gone: the canvas leaves the page's flow, and nothing of it is watched.
EM_JS(void, webForgetCanvas, (), {
  const view = Module.webView;
  if (!view) return;
  view.stop.abort();
  view.observer.disconnect();
  view.canvas.hidden = true;
  Module.webView = null;
});

EM_JS(void, webSetCanvasVisible, (int visible), {
  if (Module.webView) Module.webView.canvas.style.visibility = visible ? "visible" : "hidden";
});

EM_JS(double, webPixelRatio, (), { return typeof window === "undefined" ? 1 : window.devicePixelRatio || 1; });

int32_t DpiAt(double ratio) { return int32_t(std::lround(kDefaultDpi * ratio)); }

}  // namespace

HWND platformCreateWindow(TForm* form, const WindowSettings& settings) {
  if (webState.window != nullptr) {
    standInSetError(EBUSY, "The page has one canvas, and a window has it already.");
    return nullptr;
  }
  int32_t size[2];
  const double ratio = webAdoptCanvas(kWebCanvas, settings.caption.c_str(), size);
  if (ratio == 0) {
    standInSetError(ENODEV, std::string("The page has no canvas \"") + kWebCanvas + "\" to be the window.");
    return nullptr;
  }
  webState.window = new NativeWindow{form, kWebCanvas, size[0], size[1], DpiAt(ratio), false};
  return webState.window;
}

void webUpdateWindowShown() {
  const WebState& web = webState;
  if (web.window == nullptr) return;
  const bool visible = web.window->shown && web.openBoxes == 0;
  webSetCanvasVisible(visible);
  if (visible && web.webglRefused) webPageNote(kNoWebGLNote, kNoWebGLText);
}

// While an error box is open the window waits behind it: it is seen once the boxes are closed.
void platformShowWindow(HWND window) {
  window->shown = true;
  webUpdateWindowShown();
}

void platformHideWindow(HWND window) {
  window->shown = false;
  webUpdateWindowShown();
}

void platformDestroyWindow(HWND window) {
  WebState& web = webState;
  if (window != web.window) return;
  webForgetCanvas();
  webPageNote(kNoWebGLNote, nullptr);
  std::erase_if(web.messages, [&](const WebMessage& message) { return message.window == window; });
  if (web.taken.window == window) web.taken = WebMessage{nullptr, WebMessage::Kind::key, 0};
  web.window = nullptr;
  delete window;
}

// In device pixels: what the drawing buffer holds and the viewport covers.
ClientSize platformClientSize(HWND window) { return {window->width, window->height}; }

// A device pixel ratio of 1.5 is the desktop's 150 %.
int32_t platformWindowDpi(HWND window) { return window != nullptr ? window->dpi : DpiAt(webPixelRatio()); }

void webFollowCanvas() {
  WebState& web = webState;
  NativeWindow* window = web.window;
  if (window == nullptr) return;
  int32_t size[2], changed;
  const int32_t dpi = DpiAt(webTakeCanvasSize(size, &changed));
  if (changed) {
    window->width = size[0];
    window->height = size[1];
  }
  if (dpi == window->dpi) return;
  window->dpi = dpi;
  web.messages.push_back(WebMessage{window, WebMessage::Kind::dpiChanged, 0});
}

EMSCRIPTEN_KEEPALIVE void webPostKey(int character) {
  WebState& web = webState;
  if (web.window == nullptr || web.openBoxes > 0) return;
  web.messages.push_back(WebMessage{web.window, WebMessage::Kind::key, char(character)});
}
