// The browser backend's start, stop and reset. The page is there from the start: starting
// only clears what an earlier run left.
#include <cstdio>

#include "platform/platform_state.h"
#include "platform/web/device_context.h"
#include "platform/font_objects.h"
#include "platform/web/gl_state.h"
#include "platform/web/native_window.h"

bool platformStart() {
  platformState.web.messages.clear();
  platformState.web.quitPosted = false;
  return true;
}

void platformStop() {
  WebState& web = platformState.web;
  web.messages.clear();
  web.taken = WebMessage{nullptr, WebMessage::Kind::key, 0};
  web.quitPosted = false;
}

void platformReset() {
  platformStop();
  webMakeGLStateCurrent(nullptr);
  for (DeviceContext* dc : platformState.web.deviceContexts) delete dc;
  delete platformState.web.window;
  platformFreeFonts();
  platformState = PlatformState{};
}
