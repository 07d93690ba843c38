/*
 * Turns a millisecond clock into physics steps, holding an accepted step until it is taken.
 */
#include "timing/hi_res_timer.h"

#include "platform/system_api.h"

namespace {
constexpr long double kSecondsPerMillisecond = 0.001L;
constexpr long double kMinimumFrameTime = 1.0L / 70.0L;
constexpr float kMaximumStep = 0.1f;
}  // namespace

THiResTimer::THiResTimer() : LastTime(timeGetTime()) {}

bool THiResTimer::TryAcceptFrame() {
  if (acceptedStep_) return true;
  const uint32_t now = timeGetTime();
  // Unsigned subtraction stays right when the 32-bit clock wraps past zero.
  const float elapsed = static_cast<float>(now - LastTime);
  // In whole milliseconds, 14 (0.014 s) is refused and 15 passes.
  if (elapsed * kSecondsPerMillisecond < kMinimumFrameTime) return false;
  LastTime = now;
  const float step = static_cast<float>(elapsed * kSecondsPerMillisecond);
  acceptedStep_ = step > kMaximumStep ? kMaximumStep : step;
  return true;
}

float THiResTimer::GetFrameTime() {
  // A busy wait on purpose: sleeping would overshoot by the scheduler's granularity.
  while (!TryAcceptFrame()) {
  }
  const float step = *acceptedStep_;
  // Without this, the next call would return the same step at once.
  acceptedStep_.reset();
  return step;
}
