// The two millisecond clocks over performance.now() (under node, its high-resolution clock).
#include "platform/system_api.h"

#include <emscripten.h>

namespace {
// Whole milliseconds since the page began, as a 32-bit count that wraps, as the desktop's do.
uint32_t webMilliseconds() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }
}  // namespace

DWORD GetTickCount() { return webMilliseconds(); }
DWORD timeGetTime() { return webMilliseconds(); }
