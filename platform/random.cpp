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

int32_t Random(int32_t range) { return std::uniform_int_distribution<int32_t>(0, range - 1)(generator); }
