#include "platform/fp_env.h"

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__)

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

#elif defined(__aarch64__)

namespace {
// FPCR all clear: no exception traps (IOE, DZE, OFE, UFE, IXE, IDE), round to nearest (RMode
// 0), denormals kept (FZ 0) and NaNs propagated (DN 0), as MXCSR 0x1F80 has them. There is
// no x87 unit: double arithmetic has its 53-bit significand, long double its 113 bits.
constexpr uint64_t kFpcr = 0;
}  // namespace

void SetFloatingPointEnvironment() {
  std::feclearexcept(FE_ALL_EXCEPT);
  asm volatile("msr fpcr, %0" : : "r"(kFpcr));
}

#else
#error "no floating-point environment for this processor"
#endif
