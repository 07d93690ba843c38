// The names of the null backend's handles in its call log, and the failures a test scripts.
#include "platform/null/records.h"

#include <algorithm>
#include <string>

#include "platform/stand_ins/stand_ins.h"

namespace {

// The pointer is looked up by value before its number is read, so a stale handle is never read
// through. The live window with number 2 reads "window2".
template <class Record>
std::string NameOf(const Record* record, const std::vector<Record*>& live, const char* kind) {
  if (record == nullptr) return "null";
  if (std::find(live.begin(), live.end(), record) == live.end()) return "other";
  return kind + std::to_string(record->number);
}

}  // namespace

std::string nullName(const NativeWindow* window) { return NameOf(window, nullState.windows, "window"); }
std::string nullName(const DeviceContext* dc) { return NameOf(dc, nullState.deviceContexts, "dc"); }
std::string nullName(const RenderingContext* rc) { return NameOf(rc, nullState.renderingContexts, "rc"); }

// Both checks must pass: a number kept for a font since deleted reads "other", and so does a live
// font that was given no number.
std::string nullFontName(const void* font) {
  if (font == nullptr) return "null";
  const auto number = nullState.fontNumbers.find(font);
  if (!standInIsLiveFont(font) || number == nullState.fontNumbers.end()) return "other";
  return "font" + std::to_string(number->second);
}

bool nullIsLive(const DeviceContext* dc) {
  const std::vector<DeviceContext*>& live = nullState.deviceContexts;
  return dc != nullptr && std::find(live.begin(), live.end(), dc) != live.end();
}

// The script entry stays after it is used, so each later call of that name fails too until the
// state is reset.
bool nullFails(const std::string& call) {
  const auto failing = nullState.failingCalls.find(call);
  if (failing == nullState.failingCalls.end()) return false;
  // Code 0 makes the call fail but leaves the last-error record untouched, as a failure that
  // records nothing would.
  if (failing->second != 0) standInSetError(failing->second, "scripted failure in " + call);
  return true;
}

// Scripting the same name again replaces its code.
void nullFailCall(const std::string& name, uint32_t code) { nullState.failingCalls[name] = code; }

