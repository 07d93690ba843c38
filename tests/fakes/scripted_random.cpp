/*
 * Replaces the random generator with a queue that Script fills and Random takes from the front,
 * answering 0 once it is empty.
 */
#include "tests/fakes/scripted_random.h"

#include <deque>
#include <string>

#include "platform/random.h"
#include "tests/support/call_log.h"

namespace {
std::deque<int32_t> draws;
}

namespace scripted_random {
void Script(std::vector<int32_t> values) { draws.assign(values.begin(), values.end()); }
}  // namespace scripted_random

void Randomize() { LogCall("Randomize"); }

void SeedRandom(uint32_t seed) { LogCall("SeedRandom", {std::to_string(seed)}); }

int32_t Random(int32_t range) {
  // The draw is returned as scripted, even when it lies outside the range asked for.
  const int32_t draw = draws.empty() ? 0 : draws.front();
  if (!draws.empty()) draws.pop_front();
  LogCall("Random", {std::to_string(range)}, std::to_string(draw));
  return draw;
}
