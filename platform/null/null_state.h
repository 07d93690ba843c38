// The null backend's part of the platform state (platform/platform_state.h).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"
#include "platform/window_backend.h"

struct NativeWindow;
struct DeviceContext;
struct RenderingContext;
struct LogicalFont;

struct NullState {
  bool started = false;
  ClientSize screenClientSize{640, 480};  // of each new window
  int32_t screenDpi = 96;

  // Live handles; a stale or foreign one is refused, as the real backends refuse it.
  std::vector<NativeWindow*> windows;
  std::vector<DeviceContext*> deviceContexts;
  std::vector<RenderingContext*> renderingContexts;
  std::vector<LogicalFont*> fonts;
  // Handles made so far of each kind, which number the next.
  int windowsMade = 0, deviceContextsMade = 0, renderingContextsMade = 0, fontsMade = 0;
  RenderingContext* currentContext = nullptr;

  std::deque<NullMessage> messages;
  std::deque<NullMessage> arrivingWhenWaiting;
  NullMessage taken{};
  bool quitPosted = false;
  bool loopYields = false;

  uint32_t lastErrorCode = 0;
  std::string lastErrorText;
  std::map<std::string, uint32_t> failingCalls;  // by name: the code each records

  void* (*moduleSymbol)(const char* name) = nullptr;
  PIXELFORMATDESCRIPTOR lastPixelFormatRequest{};
};
