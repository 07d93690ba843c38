// The generator's draws: the same numbers from the same seed on every toolchain.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

namespace {

constexpr int32_t kRanges[] = {4, 10, 3, 1610612736, 1, 7, 4, 10};

// Drawn by libstdc++'s std::uniform_int_distribution over std::mt19937 with these seeds, one
// draw per range above. 1610612736 = 3 * 2^29 sends a quarter of the products back for another draw.
struct SeedCase {
  uint32_t seed;
  std::vector<int32_t> draws;
};

TEST(Random, DrawsWhatLinuxDrawsFromTheSameSeed) {
  const SeedCase cases[] = {
      {1, {1, 9, 2, 184223, 0, 2, 3, 1}},
      {2, {1, 1, 0, 885293384, 0, 3, 1, 4}},
      {3, {2, 0, 2, 916940071, 0, 3, 3, 0}},
  };
  for (const SeedCase& example : cases) {
    SCOPED_TRACE(example.seed);
    SeedRandom(example.seed);
    std::vector<int32_t> draws;
    for (const int32_t range : kRanges) draws.push_back(Random(range));
    EXPECT_EQ(draws, example.draws);
  }
}

#if defined(__GLIBCXX__)
TEST(Random, DrawsAsLibstdcxxDoesOverManyDraws) {
  SeedRandom(12345);
  std::mt19937 twin(12345);
  for (int i = 0; i < 20000; ++i) {
    const int32_t range = kRanges[i % std::size(kRanges)] + i % 5;
    ASSERT_EQ(Random(range), std::uniform_int_distribution<int32_t>(0, range - 1)(twin)) << "draw " << i;
  }
}
#endif

}  // namespace
