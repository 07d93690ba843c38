// Paces the frame loop and measures the physics step.
#pragma once

#include <cstdint>
#include <optional>

class THiResTimer {
 public:
  THiResTimer();

  // Spins until at least 1/70 s has passed since the last accepted frame, then returns the
  // seconds since it, capped at the float nearest 0.1. Time beyond the cap is dropped. A frame
  // TryAcceptFrame accepted already gives its step at once.
  float GetFrameTime();

  // GetFrameTime's test without its wait, for a loop that may not wait: when at least 1/70 s
  // has passed since the last accepted frame, accepts this one as GetFrameTime would and keeps
  // its step for the next GetFrameTime; otherwise changes nothing. True once a frame is accepted
  // and its step not yet taken.
  bool TryAcceptFrame();

  uint32_t LastTime;  // clock reading of the last accepted frame

 private:
  std::optional<float> acceptedStep_;  // of a frame accepted ahead of GetFrameTime
};
