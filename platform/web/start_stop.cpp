// The browser backend's start, stop and reset. The page is there from the start: starting
// only clears what an earlier run left.
#include "platform/backend.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/device_context.h"
#include "platform/web/gl_state.h"
#include "platform/web/native_window.h"
#include "platform/web/web_state.h"

bool platformStart(std::string&) {
  webState.messages.clear();
  return true;
}

void platformStop() {
  webState.messages.clear();
  webState.taken = WebMessage{nullptr, WebMessage::Kind::key, 0};
}

void platformReset() {
  platformStop();
  webMakeGLStateCurrent(nullptr);
  for (DeviceContext* dc : webState.deviceContexts) {
    standInDeselectFont(dc);
    delete dc;
  }
  delete webState.window;
  webState = WebState{};
  standInReset();
  platformState = PlatformState{};
}
