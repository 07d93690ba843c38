// Device contexts, pixel formats and rendering contexts that only record and follow a
// script, so each failure point of context creation can be reached. Its WGL calls go into
// the `gl` table at Reset, and again when the loader resolves them.
#pragma once

#include <cstdint>

#include "platform/system_api.h"

namespace fake_window_system {

struct Script {
  uint32_t objectType = OBJ_DC;
  int chosenFormat = 3;     // 0 fails
  int currentFormat = 0;
  bool setFormatSucceeds = true;
  bool contextMade = true;
  bool madeCurrent = true;
  uint32_t failureCode = 1234;  // recorded as the last error by every scripted failure
  bool failureRecorded = true;  // false: a failure leaves the last error as it finds it
};

void Reset(const Script& script = {});
// The live device context GetDC hands out, and the context wglCreateLayerContext makes.
HDC Context();
HGLRC RenderingContextMade();
const PIXELFORMATDESCRIPTOR& LastRequest();

}  // namespace fake_window_system
