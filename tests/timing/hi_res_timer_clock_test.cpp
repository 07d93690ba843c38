// The frame timer on the system's own multimedia clock, as the program runs it on each
// platform: what holds whatever else the machine is doing.
#include "timing/hi_res_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Each frame comes at least 15 ms after the last, and its step is the time since the last in
// seconds, to the float's precision, capped at 0.1 s.
TEST(FrameTimerOnTheSystemClock, WaitsAtLeastFifteenMillisecondsAndStepsByTheTimeSinceTheLastFrame) {
  THiResTimer timer;
  for (int frame = 0; frame < 5; ++frame) {
    const uint32_t before = timer.LastTime;
    const float step = timer.GetFrameTime();
    const uint32_t elapsed = timer.LastTime - before;
    EXPECT_GE(elapsed, 15u) << "frame " << frame;
    EXPECT_NEAR(step, std::min(elapsed / 1000.0, 0.1), 1e-6) << "frame " << frame << ", " << elapsed << " ms";
  }
}

}  // namespace
