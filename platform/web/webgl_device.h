// What a rendering context keeps of WebGL to draw the GL subset's batches
// (platform/web/gl_state.h): one shader program and one vertex buffer, and the WebGL state it
// last set, so that unchanged state is not set again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/web/gl_state.h"

struct WebGLDevice {
  // The browser took the WebGL context back: batches are dropped undrawn until it returns.
  bool lost = false;
  uint32_t program = 0, buffer = 0;
  int32_t transform = -1;  // the uniform that maps the batch's coordinates to clip space
  size_t bufferBytes = 0;
  // The WebGL state as last set; a draw sets only what differs.
  WebViewport viewport{-1, -1, -1, -1};
  int depthTest = -1;
  uint32_t depthFunc = 0;
  WebDraw::Kind kind = WebDraw::kClear;  // whose transform the uniform holds
  float clearColor[4] = {-1, -1, -1, -1};
};

// Makes the program and the buffer in the current WebGL context. False when WebGL refuses
// them: a context that cannot compile two lines of shader is of no use.
bool webOpenDevice(WebGLDevice& device);

// Deletes them from the current WebGL context; after a loss, only their names go.
void webCloseDevice(WebGLDevice& device);

// Draws the batch into the current WebGL context and empties it: a WebGLState's submit. While
// the context is lost it only empties it.
void webSubmitBatch(void* device, WebBatch& batch);
