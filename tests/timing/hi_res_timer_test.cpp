#include "timing/hi_res_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/null/null_platform.h"
#include "tests/support/table_case.h"

namespace {

struct FrameTimeCase : TableCase {
  uint32_t lastTime;
  std::vector<uint32_t> readings;  // after the script, the clock advances 1 ms per reading
  float step;
  uint32_t newLastTime;
};

class FrameTime : public testing::TestWithParam<FrameTimeCase> {};

TEST_P(FrameTime, WaitsAtLeastFifteenMillisecondsAndCapsTheStep) {
  const FrameTimeCase& c = GetParam();
  nullScriptMultimediaTime({c.lastTime});
  THiResTimer timer;
  ASSERT_EQ(timer.LastTime, c.lastTime);

  nullScriptMultimediaTime(c.readings);
  EXPECT_EQ(timer.GetFrameTime(), c.step);
  EXPECT_EQ(timer.LastTime, c.newLastTime);
}

// A loop that may not wait asks until a frame is accepted, then takes the step: the same step,
// the same LastTime, and no reading of the clock once accepted.
TEST_P(FrameTime, AcceptingAheadGivesTheSameStepWithoutWaiting) {
  const FrameTimeCase& c = GetParam();
  nullScriptMultimediaTime({c.lastTime});
  THiResTimer timer;
  nullScriptMultimediaTime(c.readings);
  int asked = 1;
  for (; !timer.TryAcceptFrame(); ++asked) EXPECT_EQ(timer.LastTime, c.lastTime) << "nothing changes until then";
  EXPECT_EQ(asked, nullMultimediaTimeReads()) << "one reading each time";
  EXPECT_EQ(timer.LastTime, c.newLastTime);
  EXPECT_TRUE(timer.TryAcceptFrame()) << "still accepted, its step not taken";
  EXPECT_EQ(timer.GetFrameTime(), c.step);
  EXPECT_EQ(timer.LastTime, c.newLastTime);
  EXPECT_EQ(asked, nullMultimediaTimeReads());
}

constexpr uint32_t kHours = 3u * 3600u * 1000u;

INSTANTIATE_TEST_SUITE_P(
    Timer, FrameTime,
    testing::Values(
        // Spins from 3 ms on, one reading per millisecond, and lets 15 ms through.
        FrameTimeCase{"ThreeMillisecondsAfter", 1000, {1003}, 0.015f, 1015},
        FrameTimeCase{"FourteenIsTooSoon", 1000, {1014, 1015}, 0.015f, 1015},
        FrameTimeCase{"FortyMilliseconds", 1000, {1040}, 0.04f, 1040},
        FrameTimeCase{"ExactlyTheCap", 1000, {1100}, 0.1f, 1100},
        // The 150 ms beyond the cap are consumed, never simulated.
        FrameTimeCase{"HoldUpIsCapped", 1000, {1250}, 0.1f, 1250},
        FrameTimeCase{"ClockWraps", 4294967290u, {20}, 0.026f, 20},
        FrameTimeCase{"Hours", 0, {kHours}, 0.1f, kHours},
        FrameTimeCase{"BeyondFloatPrecision", 5, {(1u << 24) + 6}, 0.1f, (1u << 24) + 6},
        FrameTimeCase{"LongestElapsed", 1, {0}, 0.1f, 0}),
    CaseName);

TEST(FrameTimer, ReadsTheClockAgainAtOnceWhileWaiting) {
  nullScriptMultimediaTime({1000});
  THiResTimer timer;
  nullScriptMultimediaTime({1003});
  timer.GetFrameTime();
  // 1003, 1004, ..., 1015: one reading per millisecond, the passing one kept as LastTime.
  EXPECT_EQ(nullMultimediaTimeReads(), 13);
}

TEST(FrameTimer, SuccessiveFramesJoinWithoutGapOrOverlap) {
  nullScriptMultimediaTime({0, 20, 45, 300, 317});
  THiResTimer timer;
  const float expected[] = {0.02f, 0.025f, 0.1f, 0.017f};
  for (float step : expected) EXPECT_EQ(timer.GetFrameTime(), step);
  EXPECT_EQ(timer.LastTime, 317u);
}

// Once its step is taken, the next frame is measured from the accepted one.
TEST(FrameTimer, AFrameAcceptedAheadIsTakenOnce) {
  nullScriptMultimediaTime({0, 20, 30});
  THiResTimer timer;
  ASSERT_TRUE(timer.TryAcceptFrame());
  EXPECT_EQ(timer.GetFrameTime(), 0.02f);
  EXPECT_FALSE(timer.TryAcceptFrame()) << "30 is 10 ms after 20";
  EXPECT_EQ(timer.GetFrameTime(), 0.015f) << "the wait resumes from 31 and lets 35 through";
  EXPECT_EQ(timer.LastTime, 35u);
}

TEST(FrameTimer, FifteenMillisecondStepWidensToTheFloatsExactValue) {
  nullScriptMultimediaTime({0, 15});
  THiResTimer timer;
  const double widened = timer.GetFrameTime();
  EXPECT_EQ(widened, 0.014999999664723873);
}

}  // namespace
