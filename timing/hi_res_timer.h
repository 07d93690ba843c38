// Paces the frame loop and measures the physics step.
#pragma once

#include <cstdint>

class THiResTimer {
 public:
  THiResTimer();

  // Spins until at least 1/70 s has passed since the last accepted frame, then returns the
  // seconds since it, capped at the float nearest 0.1. Time beyond the cap is dropped.
  float GetFrameTime();

  uint32_t LastTime;  // clock reading of the last accepted frame
};
