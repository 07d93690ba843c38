// What the browser backend keeps between calls.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct DeviceContext;
struct NativeWindow;
struct RenderingContext;

// On its way to the form: a key's character, queued by the page's keydown listener, or the
// news that the window's DPI changed (the device pixel ratio did: a zoom, another screen).
struct WebMessage {
  enum class Kind { key, dpiChanged };
  NativeWindow* window;
  Kind kind;
  char key;
};

struct WebState {
  // The glyphs the last glyph lists were built from, as a test reads them
  // (platform/web/font_bitmaps.h, webGlyphListing).
  std::string glyphListing;

  // The window framework's (platform/web/native_window.cpp, message_queue.cpp): the page's
  // one window, the device contexts GetDC made, the WebGL contexts alive (wgl_context.cpp),
  // the messages not yet taken, the message just taken, and the error boxes still open.
  NativeWindow* window = nullptr;
  std::vector<DeviceContext*> deviceContexts;
  std::vector<RenderingContext*> renderingContexts;
  std::deque<WebMessage> messages;
  WebMessage taken{nullptr, WebMessage::Kind::key, 0};
  int openBoxes = 0;
  // The browser gave no WebGL: once the window shows, the page says so under it.
  bool webglRefused = false;
  bool (*frame)() = nullptr;  // the core's frame, run once per animation frame
  bool ended = false;         // the core's frame said the loop has ended
  // What the page's state (window.quendrelPage) reads: the core's frames run, the pictures
  // presented on the window, the line vertices of the last, and when the first was presented
  // (milliseconds from navigation, at the end of its animation frame; negative before).
  uint64_t frames = 0;
  uint64_t presented = 0;
  uint64_t lineVerticesAtSwap = 0;   // the current context's count at the last SwapBuffers
  uint64_t lineVerticesInFrame = 0;  // what the last frame drew
  double firstFrameMs = -1;
};

extern WebState webState;
