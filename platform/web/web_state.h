// The browser backend's part of the platform state (platform/platform_state.h).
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
  bool builtinFontAnnounced = false;  // the console says once that the built-in font draws
  // The glyphs the last glyph lists were built from, as a test reads them
  // (platform/web/font_bitmaps.h, webGlyphListing).
  std::string glyphListing;

  // The operating-system error the stand-ins record: the last failure, in their own words.
  uint32_t lastErrorCode = 0;
  std::string lastErrorText;

  // The window framework's (platform/web/native_window.cpp, message_queue.cpp): the page's
  // one window, the device contexts GetDC made, the WebGL contexts alive, the messages not yet
  // taken, the message just taken, the quit message, and the error boxes still open.
  NativeWindow* window = nullptr;
  std::vector<DeviceContext*> deviceContexts;
  int liveContexts = 0;
  std::deque<WebMessage> messages;
  WebMessage taken{nullptr, 0};
  bool quitPosted = false;
  int openBoxes = 0;
  bool (*frame)() = nullptr;  // the core's frame, run once per animation frame
  uint64_t frames = 0;
  uint64_t lineVerticesAtSwap = 0;   // the current context's count at the last SwapBuffers
  uint64_t lineVerticesInFrame = 0;  // what the last frame drew
};
