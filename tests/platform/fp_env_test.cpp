#include <gtest/gtest.h>

#include "platform/fp_env.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

namespace {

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

TEST(FloatingPointEnvironment, DivisionByZeroGivesInfinityOrNaN) {
  SetFloatingPointEnvironment();
  volatile double zero = 0.0;
  volatile long double wideZero = 0.0L;
  EXPECT_TRUE(std::isinf(646.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_TRUE(std::isinf(646.0L / wideZero)) << "the x87 unit too";
}

TEST(FloatingPointEnvironment, LongDoubleKeepsItsSixtyFourBitSignificand) {
  SetFloatingPointEnvironment();
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-63L;
  EXPECT_NE(one + tiny, one);
}

}  // namespace
