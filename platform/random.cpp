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

// The standard's distributions leave their method to the library, and libc++ (the browser's)
// draws other numbers from the same generator than libstdc++ (Linux's and MinGW-w64's). This is
// the method libstdc++ takes for a 32-bit generator, so a seed builds the same scene everywhere:
// the top half of a 64-bit product, with the few products that would favour some results drawn
// again (Lemire's nearly divisionless method).
int32_t Random(int32_t range) {
  const uint32_t n = static_cast<uint32_t>(range);
  uint64_t product = uint64_t{generator()} * n;
  if (static_cast<uint32_t>(product) < n) {
    const uint32_t threshold = -n % n;  // 2^32 mod n
    while (static_cast<uint32_t>(product) < threshold) product = uint64_t{generator()} * n;
  }
  return static_cast<int32_t>(product >> 32);
}
