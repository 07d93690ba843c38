#include "platform/web/wgl_context.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/backend.h"
#include "platform/os_error.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/device_context.h"
#include "platform/web/page_notes.h"
#include "platform/web/web_state.h"

namespace {

// 1 when the selector names a canvas of the page, 0 when it names nothing, -1 when it names
// something else, -2 when there is no page at all (under node).
EM_JS(int, webCanvasKind, (const char* selector), {
  if (typeof document === "undefined") return -2;
  let element = null;
  try {
    element = document.querySelector(UTF8ToString(selector));
  } catch (error) {
    return 0;  // not a valid selector
  }
  if (!element) return 0;
  return element instanceof HTMLCanvasElement ? 1 : -1;
});

// The browser says why it gives no context only in an event on the canvas, during the call.
EM_JS(void, webWatchContextCreation, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  Module.webContextCreationError = "";
  Module.webContextCreationWatch = (event) => { Module.webContextCreationError = event.statusMessage || ""; };
  canvas.addEventListener("webglcontextcreationerror", Module.webContextCreationWatch);
});

EM_JS(void, webEndContextCreationWatch, (const char* selector, char* message, int size), {
  const canvas = document.querySelector(UTF8ToString(selector));
  canvas.removeEventListener("webglcontextcreationerror", Module.webContextCreationWatch);
  stringToUTF8(Module.webContextCreationError, message, size);
});

// A browser may take a context back (a reset of the graphics driver, too many contexts in other
// tabs). Asking to have it back is what lets it come back; while it is away the context draws
// nothing, and once back it gets its program and buffer again.
EM_JS(void, webWatchContextLoss, (const char* selector, int handle), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const stop = new AbortController();
  Module.webContextWatches = Module.webContextWatches || {};
  Module.webContextWatches[handle] = stop;
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    _webContextLost(handle);
  }, {signal : stop.signal});
  canvas.addEventListener("webglcontextrestored", () => _webContextRestored(handle), {signal : stop.signal});
});

EM_JS(void, webEndContextWatch, (int handle), {
  Module.webContextWatches[handle].abort();
  delete Module.webContextWatches[handle];
});

constexpr const char* kInterruptedNote = "interrupted";
constexpr const char* kInterruptedText =
    "Drawing was interrupted by the browser. Quendrel runs on and draws again as soon as the browser lets it.";
constexpr const char* kNotRestoredText =
    "Drawing was interrupted by the browser and could not start again. Reload the page to start Quendrel afresh.";

RenderingContext* ContextOf(int handle) {
  for (RenderingContext* rc : webState.renderingContexts)
    if (rc->handle == handle) return rc;
  return nullptr;
}

// The note stays while any context is away.
void SayWhetherInterrupted() {
  const std::vector<RenderingContext*>& live = webState.renderingContexts;
  const bool lost = std::any_of(live.begin(), live.end(), [](const RenderingContext* rc) { return rc->device.lost; });
  const bool stuck =
      std::any_of(live.begin(), live.end(), [](const RenderingContext* rc) { return rc->device.program == 0; });
  webPageNote(kInterruptedNote, !lost ? nullptr : stuck ? kNotRestoredText : kInterruptedText);
}

bool Fail(uint32_t code, const std::string& text) {
  standInSetError(code, text);
  return false;
}

HGLRC Refuse(uint32_t code, const std::string& text) {
  standInSetError(code, text);
  return nullptr;
}

std::string Quoted(const std::string& selector) { return "\"" + selector + "\""; }

// Makes the program and the buffer with the new context current for a moment.
bool OpenDevice(RenderingContext& rc) {
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE previous = emscripten_webgl_get_current_context();
  emscripten_webgl_make_context_current(rc.handle);
  const bool opened = webOpenDevice(rc.device);
  // GL starts a context's viewport at the size of the window it is first made current on.
  int width = 0, height = 0;
  emscripten_webgl_get_drawing_buffer_size(rc.handle, &width, &height);
  rc.gl.viewport = {0, 0, width, height};
  emscripten_webgl_make_context_current(previous);
  return opened;
}

}  // namespace

// The stand-ins record why in the program's words. One that failed without a record leaves
// code 0: then the cause is given here.
void platformRaiseContextFailure(const std::string& cause) {
  if (standInErrorCode() != 0) RaiseLastOSError();
  RaiseOSError(0, "No WebGL context could be made: " + cause + ".");
}

HGLRC platformCreateContext(HDC dc, int layer) {
  if (layer != 0) return Refuse(EINVAL, "Only the main plane (layer 0) has rendering contexts.");
  if (dc == nullptr) return Refuse(EINVAL, "The device context is not valid.");
  const std::string& canvas = dc->canvas;
  const std::string cannot = "No WebGL context could be made";
  switch (webCanvasKind(canvas.c_str())) {
    case -2:
      return Refuse(ENODEV, cannot + ": there is no page to hold the canvas " + Quoted(canvas) + ".");
    case -1:
      return Refuse(ENODEV, cannot + ": " + Quoted(canvas) + " names no canvas of the page.");
    case 0:
      return Refuse(ENODEV, cannot + ": the page has no canvas " + Quoted(canvas) + ".");
  }

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  // A software renderer such as SwiftShader is a major performance caveat, and still enough.
  attributes.failIfMajorPerformanceCaveat = false;
  attributes.enableExtensionsByDefault = false;
  webWatchContextCreation(canvas.c_str());
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(canvas.c_str(), &attributes);
  char why[512];
  webEndContextCreationWatch(canvas.c_str(), why, sizeof why);
  const std::string onCanvas = cannot + " on the canvas " + Quoted(canvas);
  if (handle <= 0) {
    webState.webglRefused = true;
    std::string text = onCanvas + ": the browser has WebGL turned off, or cannot give it here.";
    if (why[0] != '\0') text += std::string("\n") + why;
    return Refuse(ENODEV, text);
  }
  auto* rc = new RenderingContext{{}, {}, canvas, handle};
  if (!OpenDevice(*rc)) {
    emscripten_webgl_destroy_context(handle);
    delete rc;
    return Refuse(ENODEV, onCanvas + ": WebGL would not compile the program that draws.");
  }
  rc->gl.submit = webSubmitBatch;
  rc->gl.device = &rc->device;
  webState.renderingContexts.push_back(rc);
  webWatchContextLoss(canvas.c_str(), handle);
  return rc;
}

extern "C" EMSCRIPTEN_KEEPALIVE void webContextLost(int handle) {
  if (RenderingContext* rc = ContextOf(handle)) rc->device.lost = true;
  SayWhetherInterrupted();
}

// WebGL's objects went with the context; the GL subset's state, with the program's display
// lists, lives here and is whole.
extern "C" EMSCRIPTEN_KEEPALIVE void webContextRestored(int handle) {
  RenderingContext* rc = ContextOf(handle);
  if (rc == nullptr) return;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE previous = emscripten_webgl_get_current_context();
  emscripten_webgl_make_context_current(handle);
  webCloseDevice(rc->device);
  rc->device.lost = !webOpenDevice(rc->device);
  emscripten_webgl_make_context_current(previous);
  SayWhetherInterrupted();
}

BOOL platformMakeContextCurrent(HDC dc, HGLRC rc) {
  if (dc == nullptr && rc == nullptr) {
    if (webCurrentGLState() == nullptr) return true;
    webMakeGLStateCurrent(nullptr);
    return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS;
  }
  if (dc == nullptr || rc == nullptr)
    return Fail(EINVAL, "The device context or the rendering context is not valid.");
  if (dc->canvas != rc->canvas)
    return Fail(EINVAL, "The rendering context draws on the canvas " + Quoted(rc->canvas) + ", not on " +
                            Quoted(dc->canvas) + ".");
  if (emscripten_webgl_make_context_current(rc->handle) != EMSCRIPTEN_RESULT_SUCCESS)
    return Fail(ENODEV, "No WebGL context could be made current on the canvas " + Quoted(rc->canvas) +
                            ": the browser refused it.");
  webMakeGLStateCurrent(&rc->gl);
  return true;
}

BOOL platformDeleteContext(HGLRC rc) {
  if (rc == nullptr) return false;
  const bool wasCurrent = webCurrentGLState() == &rc->gl;
  if (wasCurrent) webMakeGLStateCurrent(nullptr);
  // A canvas hands out one WebGL context for good: what was made in it goes, so that a
  // context made later on the same canvas starts clean.
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE previous = wasCurrent ? 0 : emscripten_webgl_get_current_context();
  emscripten_webgl_make_context_current(rc->handle);
  webCloseDevice(rc->device);
  emscripten_webgl_make_context_current(previous);
  webEndContextWatch(rc->handle);
  emscripten_webgl_destroy_context(rc->handle);
  std::erase(webState.renderingContexts, rc);
  delete rc;
  SayWhetherInterrupted();
  return true;
}
