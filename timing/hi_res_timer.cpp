#include "timing/hi_res_timer.h"

#include "platform/system_api.h"

namespace {
constexpr long double kSecondsPerMillisecond = 0.001L;
constexpr long double kMinimumFrameTime = 1.0L / 70.0L;
constexpr float kMaximumStep = 0.1f;
}  // namespace

THiResTimer::THiResTimer() : LastTime(timeGetTime()) {}

float THiResTimer::GetFrameTime() {
  uint32_t now;
  float elapsed;
  // A busy wait on purpose: sleeping would overshoot by the scheduler's granularity.
  do {
    now = timeGetTime();
    elapsed = static_cast<float>(now - LastTime);
  } while (elapsed * kSecondsPerMillisecond < kMinimumFrameTime);
  LastTime = now;
  const float step = static_cast<float>(elapsed * kSecondsPerMillisecond);
  return step > kMaximumStep ? kMaximumStep : step;
}
