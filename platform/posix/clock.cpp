// The two millisecond clocks over the monotonic clock.
#include "platform/system_api.h"

#include <time.h>

namespace {
uint32_t MonotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
}  // namespace

DWORD GetTickCount() { return MonotonicMilliseconds(); }
DWORD timeGetTime() { return MonotonicMilliseconds(); }
