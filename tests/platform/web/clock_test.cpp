// The browser's millisecond clocks: one clock, counting whole milliseconds.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/system_api.h"

namespace {

TEST(WebClock, BothCountsReadOneClock) {
  const DWORD before = GetTickCount();
  const DWORD between = timeGetTime();
  const DWORD after = GetTickCount();
  // Differences, so that a count that wraps between the readings changes nothing.
  EXPECT_LE(static_cast<DWORD>(between - before), static_cast<DWORD>(after - before));
}

TEST(WebClock, CountsWholeMillisecondsOfTheMonotonicClock) {
  using Clock = std::chrono::steady_clock;
  const auto outerStart = Clock::now();
  const DWORD start = GetTickCount();
  const auto innerStart = Clock::now();
  while (Clock::now() - innerStart < std::chrono::milliseconds(100)) {
  }
  const auto innerEnd = Clock::now();
  const DWORD end = GetTickCount();
  const auto outerEnd = Clock::now();

  // Whole milliseconds of a span that holds the inner one and lies within the outer one.
  const auto milliseconds = [](Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); };
  const double counted = static_cast<DWORD>(end - start);
  EXPECT_GT(counted, milliseconds(innerEnd - innerStart) - 1);
  EXPECT_LT(counted, milliseconds(outerEnd - outerStart) + 1);
}

}  // namespace
