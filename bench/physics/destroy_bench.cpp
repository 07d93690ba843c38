// NewtonDestroy on piles whose boxes rest on one another, where every box has contacts to
// let go of.
#include <benchmark/benchmark.h>

#include "bench/physics/box_scenes.h"
#include "physics/physics_api.h"

namespace {

constexpr PhysicsReal kPileFrame = 1.0 / 60;
// Half a simulated second: every layer of the pile has landed on the one below, and the
// first columns have toppled against their neighbours. Letting a pile of 40000 come fully
// to rest takes many minutes per iteration, and adds no contacts a destroy has to undo.
constexpr int64_t kLandingFrames = 30;

// One iteration builds and lands one pile (not timed), then destroys it (timed).
void DestroyLandedPile(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PhysicsWorld* world = BuildThroughLibrary(PileScene(static_cast<int32_t>(state.range(0)), 1));
    for (int64_t frame = 0; frame < kLandingFrames; ++frame) NewtonUpdate(world, kPileFrame);
    state.ResumeTiming();
    NewtonDestroy(world);
  }
}

// Each iteration costs far more to build than to measure: one each.
BENCHMARK(DestroyLandedPile)->Arg(10000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
