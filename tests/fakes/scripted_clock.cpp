#include "tests/fakes/scripted_clock.h"

#include <deque>

#include "platform/system_api.h"
#include "tests/support/call_log.h"

namespace {

struct Script {
  std::deque<uint32_t> readings;
  uint32_t last = 0;
  int reads = 0;

  uint32_t Read() {
    ++reads;
    if (readings.empty()) return ++last;
    last = readings.front();
    readings.pop_front();
    return last;
  }
  void Set(std::vector<uint32_t> values) {
    readings.assign(values.begin(), values.end());
    reads = 0;
  }
};

Script tickCount, multimediaTime;

}  // namespace

namespace scripted_clock {
void ScriptTickCount(std::vector<uint32_t> readings) { tickCount.Set(std::move(readings)); }
void ScriptMultimediaTime(std::vector<uint32_t> readings) { multimediaTime.Set(std::move(readings)); }
int TickCountReads() { return tickCount.reads; }
int MultimediaTimeReads() { return multimediaTime.reads; }
}  // namespace scripted_clock

namespace {
DWORD ScriptedTickCount() {
  const uint32_t reading = tickCount.Read();
  LogCall("GetTickCount", {}, std::to_string(reading));
  return reading;
}

DWORD ScriptedMultimediaTime() { return multimediaTime.Read(); }
}  // namespace

#if defined(_WIN32)
// The program calls the system's clocks through its import table, whose slots are named
// __imp_<function>: filled here, they take the place of kernel32's and winmm's.
extern "C" {
DWORD (*__imp_GetTickCount)() = ScriptedTickCount;
DWORD (*__imp_timeGetTime)() = ScriptedMultimediaTime;
}
#else
DWORD GetTickCount() { return ScriptedTickCount(); }
DWORD timeGetTime() { return ScriptedMultimediaTime(); }
#endif
