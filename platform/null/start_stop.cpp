// The null backend's start, stop and reset.
#include "platform/null/call_log.h"
#include "platform/null/records.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"

namespace {

// The list owns its records; clearing it keeps later lookups from finding freed pointers.
template <class Record>
void Free(std::vector<Record*>& live) {
  for (Record* record : live) delete record;
  live.clear();
}

}  // namespace

bool platformStart(std::string& why) {
  LogCall("platformStart");
  // Checked after the call is logged and before the started flag is set, so a failed start leaves
  // that flag alone.
  if (nullFails("platformStart")) {
    why = "scripted failure in platformStart";
    return false;
  }
  nullState.started = true;
  return true;
}

// Live handles and scripted failures outlast a stop; platformReset drops them.
void platformStop() {
  LogCall("platformStop");
  nullState.started = false;
  nullState.messages.clear();
  nullState.arrivingWhenWaiting.clear();
  nullState.frame = nullptr;
}

// What a test left behind goes too.
void platformReset() {
  // Must precede the frees: a font deleted while selected is in no list, and only its last
  // deselection frees it.
  for (DeviceContext* dc : nullState.deviceContexts) standInDeselectFont(dc);
  Free(nullState.windows);
  Free(nullState.deviceContexts);
  Free(nullState.renderingContexts);
  nullState = NullState{};
  standInReset();
  platformState = PlatformState{};
}

void nullReset() {
  platformReset();
  nullResetClocks();
  ClearCallLog();
}
