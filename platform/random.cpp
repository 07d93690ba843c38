#include "platform/random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937 generator;
}

void Randomize() {
  SeedRandom(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SeedRandom(uint32_t seed) { generator.seed(seed); }

// Written out rather than left to std::uniform_int_distribution, whose algorithm each standard
// library picks for itself: a seed must build the same scene whatever the toolchain. This is
// the multiply-and-shift with rejection of D. Lemire, "Fast Random Integer Generation in an
// Interval" (2019), unbiased, and the one GCC's library has used for 32-bit generators since
// GCC 11, so seeds build the scenes they always built here.
int32_t Random(int32_t range) {
  const auto bound = static_cast<uint32_t>(range);
  uint64_t product = uint64_t{static_cast<uint32_t>(generator())} * bound;
  auto low = static_cast<uint32_t>(product);
  if (low < bound) {
    // 2^32 mod bound: the low words below it would favour some results.
    const uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = uint64_t{static_cast<uint32_t>(generator())} * bound;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(product >> 32);
}
