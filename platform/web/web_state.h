// What the browser backend keeps between calls.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct DeviceContext;
struct NativeWindow;

// A key's character on its way to the form, queued by the page's keydown listener.
struct WebMessage {
  NativeWindow* window;
  char key;
};

struct WebState {
  // The glyphs the last glyph lists were built from, as a test reads them
  // (platform/web/font_bitmaps.h, webGlyphListing).
  std::string glyphListing;

  // The window framework's (platform/web/native_window.cpp, message_queue.cpp): the page's
  // one window, the device contexts GetDC made, the WebGL contexts alive, the messages not yet
  // taken, the message just taken, and the error boxes still open.
  NativeWindow* window = nullptr;
  std::vector<DeviceContext*> deviceContexts;
  int liveContexts = 0;
  std::deque<WebMessage> messages;
  WebMessage taken{nullptr, 0};
  int openBoxes = 0;
  bool (*frame)() = nullptr;  // the core's frame, run once per animation frame
  uint64_t frames = 0;
  uint64_t lineVerticesAtSwap = 0;   // the current context's count at the last SwapBuffers
  uint64_t lineVerticesInFrame = 0;  // what the last frame drew
};

extern WebState webState;
