// What the null backend keeps between calls.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/null/null_platform.h"

struct NativeWindow;
struct DeviceContext;
struct RenderingContext;

struct NullState {
  bool started = false;
  ClientSize screenClientSize{640, 480};  // of each new window
  int32_t screenDpi = 96;

  // Live handles; a stale or foreign one is refused, as the real backends refuse it. The live
  // fonts are the stand-ins'; the null backend only numbers them.
  std::vector<NativeWindow*> windows;
  std::vector<DeviceContext*> deviceContexts;
  std::vector<RenderingContext*> renderingContexts;
  std::map<const void*, int> fontNumbers;
  // Handles made so far of each kind, which number the next.
  int windowsMade = 0, deviceContextsMade = 0, renderingContextsMade = 0, fontsMade = 0;
  RenderingContext* currentContext = nullptr;

  std::deque<NullMessage> messages;
  std::deque<NullMessage> arrivingWhenWaiting;
  NullMessage taken{};
  bool runsFramesItself = false;
  bool (*frame)() = nullptr;  // the core's frame, while the backend runs the frames
  bool loopYields = false;  // the loop as a page runs it (nullSetLoopYields)

  std::map<std::string, uint32_t> failingCalls;  // by name: the code each records

  void* (*moduleSymbol)(const char* name) = nullptr;
  PIXELFORMATDESCRIPTOR lastPixelFormatRequest{};
};

extern NullState nullState;
