#include <gtest/gtest.h>

#include "platform/fp_env.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

namespace {

#if defined(__x86_64__)

uint16_t X87ControlWord() {
  uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

uint32_t Mxcsr() {
  uint32_t value;
  asm volatile("stmxcsr %0" : "=m"(value));
  return value;
}

TEST(FloatingPointEnvironment, MasksEveryExceptionOnBothUnits) {
  // Unmask the traps a division by zero or an invalid operation would raise.
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  SetFloatingPointEnvironment();
  // Bit 6 is reserved and always reads back set.
  EXPECT_EQ(X87ControlWord() & ~0x40, 0x133F);
  EXPECT_EQ(Mxcsr() & 0xFFC0u, 0x1F80u) << "all six exceptions masked, round to nearest";
  EXPECT_EQ(fegetexcept(), 0);
}

#elif defined(__aarch64__)

uint64_t Fpcr() {
  uint64_t value;
  asm volatile("mrs %0, fpcr" : "=r"(value));
  return value;
}

void SetFpcr(uint64_t value) { asm volatile("msr fpcr, %0" : : "r"(value)); }

// What the program may inherit: every trap enabled (where the processor has them; many
// leave these bits at zero), rounding toward zero, flush to zero and default NaNs.
TEST(FloatingPointEnvironment, TrapsNothingRoundsToNearestAndKeepsDenormals) {
  constexpr uint64_t kTraps = 0x9F00, kTowardZero = 3u << 22, kFlushToZero = 1u << 24, kDefaultNaN = 1u << 25;
  SetFpcr(kTraps | kTowardZero | kFlushToZero | kDefaultNaN);
  ASSERT_NE(Fpcr() & (kTowardZero | kFlushToZero | kDefaultNaN), 0u) << "the inherited state did not stick";
  SetFloatingPointEnvironment();
  EXPECT_EQ(Fpcr() & (kTraps | kTowardZero | kFlushToZero | kDefaultNaN), 0u) << std::hex << Fpcr();
  EXPECT_EQ(fegetexcept(), 0);
  EXPECT_EQ(fegetround(), FE_TONEAREST);
  volatile double smallest = 0x1p-1022, half = 0.5;
  EXPECT_EQ(smallest * half, 0x1p-1023) << "a denormal result flushed to zero";
}

#endif

TEST(FloatingPointEnvironment, DivisionByZeroGivesInfinityOrNaN) {
  SetFloatingPointEnvironment();
  volatile double zero = 0.0;
  volatile long double wideZero = 0.0L;
  EXPECT_TRUE(std::isinf(646.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_TRUE(std::isinf(646.0L / wideZero)) << "long double too";
}

TEST(FloatingPointEnvironment, LongDoubleKeepsAtLeastASixtyFourBitSignificand) {
  SetFloatingPointEnvironment();
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-63L;
  EXPECT_NE(one + tiny, one);
}

}  // namespace
