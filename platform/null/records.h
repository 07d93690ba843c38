// What the null backend's files share: the records behind its handles, their names in the
// call log, and the failures a test scripts.
#pragma once

#include <string>

#include "platform/null/null_state.h"

struct NativeWindow {
  int number;
  TForm* form;
  std::string caption;
  ClientSize clientSize;
  int32_t dpi;
  int pixelFormat;  // 0 until one is set
  bool gone;        // destroyed from outside
};

struct DeviceContext {
  int number;
  NativeWindow* window;
  LogicalFont* font;  // selected by SelectObject
};

struct RenderingContext {
  int number;
};

// The handle's name in the call log: "window1", ..., "null", or "other" for a handle that
// names nothing live.
std::string nullName(const NativeWindow* window);
std::string nullName(const DeviceContext* dc);
std::string nullName(const RenderingContext* rc);
std::string nullFontName(const void* font);

bool nullIsLive(const DeviceContext* dc);

// Whether a test made the call of that name fail; if so, its failure is recorded as it asked.
bool nullFails(const std::string& call);

// The clocks back to their first readings, with no script.
void nullResetClocks();
