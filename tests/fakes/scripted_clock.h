// Millisecond clocks that read from a script. Once a script runs out, each further reading
// is one millisecond later than the last, as a real clock polled in a tight loop would be.
#pragma once

#include <cstdint>
#include <vector>

namespace scripted_clock {

void ScriptTickCount(std::vector<uint32_t> readings);
void ScriptMultimediaTime(std::vector<uint32_t> readings);
int TickCountReads();
int MultimediaTimeReads();

}  // namespace scripted_clock
