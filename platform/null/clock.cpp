// The null backend's clocks, which read what a test scripts. They are the one part of it the
// Windows and browser builds' tests use too: their state is kept here, not in the platform
// state, which has no member for the null backend there.
#include <deque>
#include <string>
#include <vector>

#include "platform/null/call_log.h"
#include "platform/null/null_platform.h"
#include "platform/system_api.h"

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

DWORD ScriptedTickCount() {
  const uint32_t reading = tickCount.Read();
  LogCall("GetTickCount", {}, std::to_string(reading));
  return reading;
}

DWORD ScriptedMultimediaTime() { return multimediaTime.Read(); }

}  // namespace

void nullScriptTickCount(std::vector<uint32_t> readings) { tickCount.Set(std::move(readings)); }
void nullScriptMultimediaTime(std::vector<uint32_t> readings) { multimediaTime.Set(std::move(readings)); }
int nullTickCountReads() { return tickCount.reads; }
int nullMultimediaTimeReads() { return multimediaTime.reads; }

void nullResetClocks() { tickCount = multimediaTime = Script{}; }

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
