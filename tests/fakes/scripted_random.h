// The generator, with draws taken from a script; each draw is logged with its range.
#pragma once

#include <cstdint>
#include <vector>

namespace scripted_random {
void Script(std::vector<int32_t> draws);
}
