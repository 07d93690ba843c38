// The null backend's start, stop and reset, its record of the last error, and the failures
// a test scripts.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/null/call_log.h"
#include "platform/null/records.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"

namespace {

template <class Record>
std::string NameOf(const Record* record, const std::vector<Record*>& live, const char* kind) {
  if (record == nullptr) return "null";
  if (std::find(live.begin(), live.end(), record) == live.end()) return "other";
  return kind + std::to_string(record->number);
}

template <class Record>
void Free(std::vector<Record*>& live) {
  for (Record* record : live) delete record;
  live.clear();
}

}  // namespace

std::string nullName(const NativeWindow* window) { return NameOf(window, platformState.null.windows, "window"); }
std::string nullName(const DeviceContext* dc) { return NameOf(dc, platformState.null.deviceContexts, "dc"); }
std::string nullName(const RenderingContext* rc) { return NameOf(rc, platformState.null.renderingContexts, "rc"); }
std::string nullName(const LogicalFont* font) { return NameOf(font, platformState.null.fonts, "font"); }

bool nullIsLive(const DeviceContext* dc) {
  const std::vector<DeviceContext*>& live = platformState.null.deviceContexts;
  return dc != nullptr && std::find(live.begin(), live.end(), dc) != live.end();
}

bool nullFails(const std::string& call) {
  const auto failing = platformState.null.failingCalls.find(call);
  if (failing == platformState.null.failingCalls.end()) return false;
  if (failing->second != 0) nullSetError(failing->second, "scripted failure in " + call);
  return true;
}

void nullSetError(uint32_t code, std::string text) {
  platformState.null.lastErrorCode = code;
  platformState.null.lastErrorText = std::move(text);
}

void nullFailCall(const std::string& name, uint32_t code) { platformState.null.failingCalls[name] = code; }

bool platformStart() {
  LogCall("platformStart");
  platformState.null.started = true;
  return true;
}

void platformStop() {
  LogCall("platformStop");
  NullState& null = platformState.null;
  null.started = false;
  null.messages.clear();
  null.arrivingWhenWaiting.clear();
  null.quitPosted = false;
}

// What a test left behind goes too.
void platformReset() {
  NullState& null = platformState.null;
  for (DeviceContext* dc : null.deviceContexts) nullDeselectFont(dc);
  Free(null.windows);
  Free(null.deviceContexts);
  Free(null.renderingContexts);
  Free(null.fonts);
  platformState = PlatformState{};
}

DWORD GetLastError() { return platformState.null.lastErrorCode; }

void SetLastError(DWORD code) { nullSetError(code, ""); }

void RaiseLastOSError() {
  const NullState& null = platformState.null;
  RaiseOSError(null.lastErrorCode, null.lastErrorCode != 0 ? null.lastErrorText : "");
}

void nullReset() {
  platformReset();
  nullResetClocks();
  ClearCallLog();
}
