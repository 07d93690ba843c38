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

uint32_t GetTickCount() {
  const uint32_t reading = tickCount.Read();
  LogCall("GetTickCount", {}, std::to_string(reading));
  return reading;
}

uint32_t timeGetTime() { return multimediaTime.Read(); }
