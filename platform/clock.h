// Wrapping unsigned 32-bit millisecond counts of the monotonic clock. Differences of two
// readings are taken modulo 2^32.
#pragma once

#include <cstdint>

// The system tick count, read by the frame-rate counter.
uint32_t GetTickCount();
// The multimedia clock, read by the frame timer.
uint32_t timeGetTime();
