// The process's one pseudo-random generator.
#pragma once

#include <cstdint>

// Seeds from the clock, so every run differs.
void Randomize();
void SeedRandom(uint32_t seed);
// A whole number uniform over 0 .. range - 1, for range from 1 up; the same numbers from the
// same seed on every platform and toolchain.
int32_t Random(int32_t range);
