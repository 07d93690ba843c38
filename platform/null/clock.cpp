// The null backend's clocks, which read what a test scripts.
#include <deque>
#include <string>
#include <vector>

#include "platform/null/call_log.h"
#include "platform/null/records.h"

namespace {

// Values are read in order from the front of the script, and `last` carries the clock on once they
// run out.
struct Script {
  std::deque<uint32_t> readings;
  uint32_t last = 0;
  int reads = 0;

  uint32_t Read() {
    ++reads;
    // After a script of 10 and 20 the next readings are 21 and 22; a clock that never had a script
    // starts at 1.
    if (readings.empty()) return ++last;
    last = readings.front();
    readings.pop_front();
    return last;
  }
  // Leaves `last` alone, so an empty script makes the clock go on from its latest reading.
  void Set(std::vector<uint32_t> values) {
    readings.assign(values.begin(), values.end());
    reads = 0;
  }
};

Script tickCount, multimediaTime;

}  // namespace

void nullScriptTickCount(std::vector<uint32_t> readings) { tickCount.Set(std::move(readings)); }
void nullScriptMultimediaTime(std::vector<uint32_t> readings) { multimediaTime.Set(std::move(readings)); }
int nullTickCountReads() { return tickCount.reads; }
int nullMultimediaTimeReads() { return multimediaTime.reads; }

// Unlike Set, this also takes `last` back to 0.
void nullResetClocks() { tickCount = multimediaTime = Script{}; }

DWORD GetTickCount() {
  const uint32_t reading = tickCount.Read();
  LogCall("GetTickCount", {}, std::to_string(reading));
  return reading;
}

// The frame timer polls it while it spins: not recorded.
DWORD timeGetTime() { return multimediaTime.Read(); }
