#include "platform/fp_env.h"

#include <cfenv>
#include <cstdint>

namespace {
// All six exceptions masked, precision control 3 (64-bit significand), round to nearest,
// infinity control set.
constexpr uint16_t kX87ControlWord = 0x133F;
// All six exceptions masked, round to nearest, denormals kept.
constexpr uint32_t kMxcsr = 0x1F80;
}  // namespace

void SetFloatingPointEnvironment() {
  std::feclearexcept(FE_ALL_EXCEPT);
  uint16_t controlWord = kX87ControlWord;
  uint32_t mxcsr = kMxcsr;
  asm volatile("fclex\n\tfldcw %0" : : "m"(controlWord));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}
