// The monotonic clock over performance.now() (under node, its high-resolution clock).
#include <emscripten.h>

#include "platform/backend.h"

// Whole milliseconds since the page began, as a 32-bit count that wraps, as the desktop's do.
uint32_t platformMilliseconds() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }
