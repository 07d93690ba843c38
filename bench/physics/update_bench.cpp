// NewtonUpdate on the demo's scene and on piles of boxes, each side by side with the
// same scene and settings driven directly through Bullet; and what planning an update's
// substeps costs where every box is fast and none meets another.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/physics/box_scenes.h"
#include "bench/physics/direct_bullet.h"
#include "physics/physics_api.h"
#include "tests/support/physics/test_bodies.h"

namespace {

// The demo's frames come every 1/70 s at the earliest and at about 66.7 fps in practice.
constexpr PhysicsReal kDemoFrame = 0.015;
// Both drivers run the same seeds.
constexpr int64_t kDemoScenes = 200;
constexpr PhysicsReal kPileFrame = 1.0 / 60;
// Two simulated seconds: the columns land, topple and jostle; nothing sleeps yet.
constexpr int64_t kPileFrames = 120;
// Twenty simulated seconds: long enough for a pile to topple, settle and fall asleep.
constexpr int64_t kSettleFrames = 1200;
// The block: every box at 50 m/s along +x, so each one's reach over a quarter-second
// update spans the whole grid, while nothing closes on anything.
constexpr PhysicsReal kBlockSpeed = 50;
constexpr PhysicsReal kBlockLaunch = 0.1;
constexpr PhysicsReal kLongestUpdate = 0.25;
// Each takes seconds: a few are enough, and keep the block inside the world.
constexpr int64_t kBlockUpdates = 3;

struct ThroughLibrary {
  static void* Build(const SceneSpec& scene) { return BuildThroughLibrary(scene); }
  static void Step(void* world, PhysicsReal step) { NewtonUpdate(static_cast<PhysicsWorld*>(world), step); }
  static void Destroy(void* world) { NewtonDestroy(static_cast<PhysicsWorld*>(world)); }
};

struct DirectBullet {
  static void* Build(const SceneSpec& scene) { return CreateDirectWorld(scene); }
  static void Step(void* world, PhysicsReal step) { StepDirectWorld(static_cast<DirectWorld*>(world), step); }
  static void Destroy(void* world) { DestroyDirectWorld(static_cast<DirectWorld*>(world)); }
};

// One iteration is the first frames of one scene (the argument: 200 frames are the fall
// and the bounces, 667 ten seconds with the settling and a short rest), seeds 1, 2, ...
// in turn; the figure that matters is the time per update.
template <class Driver>
void DemoUpdate(benchmark::State& state) {
  const int64_t frames = state.range(0);
  uint32_t seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    void* world = Driver::Build(DemoScene(++seed));
    state.ResumeTiming();
    for (int64_t frame = 0; frame < frames; ++frame) Driver::Step(world, kDemoFrame);
    state.PauseTiming();
    Driver::Destroy(world);
    state.ResumeTiming();
  }
  state.counters["per_update"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One iteration is one update of the same pile through the library and directly, in turn,
// so both sides see the same machine; every run covers the first two seconds of the pile,
// while its columns land, topple and jostle. The counters give each side's time per update.
void PileUpdateSideBySide(benchmark::State& state) {
  const SceneSpec scene = PileScene(static_cast<int32_t>(state.range(0)), 1);
  void* library = ThroughLibrary::Build(scene);
  void* direct = DirectBullet::Build(scene);
  std::chrono::duration<double> librarySeconds{0}, directSeconds{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ThroughLibrary::Step(library, kPileFrame);
    const auto middle = std::chrono::steady_clock::now();
    DirectBullet::Step(direct, kPileFrame);
    const auto end = std::chrono::steady_clock::now();
    librarySeconds += middle - start;
    directSeconds += end - middle;
  }
  ThroughLibrary::Destroy(library);
  DirectBullet::Destroy(direct);
  const double updates = static_cast<double>(state.iterations());
  state.counters["library_ms"] = 1000 * librarySeconds.count() / updates;
  state.counters["direct_ms"] = 1000 * directSeconds.count() / updates;
  state.counters["overhead_pct"] = 100 * (librarySeconds / directSeconds - 1);
}

// A pile left to come to rest first: what a world costs once nothing moves.
template <class Driver>
void RestingPileUpdate(benchmark::State& state) {
  void* world = Driver::Build(PileScene(static_cast<int32_t>(state.range(0)), 1));
  for (int64_t frame = 0; frame < kSettleFrames; ++frame) Driver::Step(world, kPileFrame);
  for (auto _ : state) Driver::Step(world, kPileFrame);
  Driver::Destroy(world);
}

// One iteration plans an update of 0.25 s of the block, directly in Bullet, then runs the
// substeps it planned (the coarse ones: nothing meets). The counters give each part's time
// and planning's share of the substeps' time.
void FastBlockPlanning(benchmark::State& state) {
  DirectWorld* world = CreateDirectWorld(BlockScene(static_cast<int32_t>(state.range(0))));
  const PhysicsReal velocity[3] = {kBlockSpeed, 0, 0};
  SetDirectVelocity(world, velocity);
  // One update first: the broadphase as substeps leave it, not as bodies enter it, and
  // the plan's space grown to the world, as after any update.
  const int32_t first = PlanDirectUpdate(world, kLongestUpdate);
  SubstepDirectWorld(world, kLongestUpdate / first, first);
  std::chrono::duration<double> planSeconds{0}, substepSeconds{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int32_t count = PlanDirectUpdate(world, kLongestUpdate);
    const auto middle = std::chrono::steady_clock::now();
    SubstepDirectWorld(world, kLongestUpdate / count, count);
    const auto end = std::chrono::steady_clock::now();
    planSeconds += middle - start;
    substepSeconds += end - middle;
    if (count != 30) state.SkipWithError("the block should get 30 substeps of 1/120 s");
  }
  DestroyDirectWorld(world);
  const double updates = static_cast<double>(state.iterations());
  state.counters["plan_ms"] = 1000 * planSeconds.count() / updates;
  state.counters["substeps_ms"] = 1000 * substepSeconds.count() / updates;
  state.counters["plan_pct"] = 100 * planSeconds / substepSeconds;
}

void LaunchAlongX(PhysicsBody* body) {
  PhysicsReal mass, ixx, iyy, izz;
  NewtonBodyGetMassMatrix(body, &mass, &ixx, &iyy, &izz);
  const PhysicsReal force[3] = {mass * kBlockSpeed / kBlockLaunch, 0, 0};
  NewtonBodySetForce(body, force);
}

// The same block through the library: launched by one update, then coasting; one iteration
// is one NewtonUpdate of 0.25 s, planning included.
void FastBlockUpdate(benchmark::State& state) {
  PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
  for (const BoxSpec& box : BlockScene(static_cast<int32_t>(state.range(0))).boxes)
    AddMovingBox(world, {box.edges[0], box.edges[1], box.edges[2]}, {box.position[0], box.position[1], box.position[2]},
                 box.mass, box.inertia, LaunchAlongX);
  NewtonUpdate(world, kBlockLaunch);
  NewtonWorldForEachBodyDo(world, [](PhysicsBody* body) { NewtonBodySetForceAndTorqueCallback(body, nullptr); });
  for (auto _ : state) NewtonUpdate(world, kLongestUpdate);
  NewtonDestroy(world);
}

BENCHMARK(DemoUpdate<ThroughLibrary>)->Arg(200)->Arg(667)->Iterations(kDemoScenes)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoUpdate<DirectBullet>)->Arg(200)->Arg(667)->Iterations(kDemoScenes)->Unit(benchmark::kMillisecond);
BENCHMARK(PileUpdateSideBySide)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(kPileFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(RestingPileUpdate<ThroughLibrary>)->Arg(1000)->Arg(4000)->Iterations(kPileFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(RestingPileUpdate<DirectBullet>)->Arg(1000)->Arg(4000)->Iterations(kPileFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(FastBlockPlanning)->Arg(2500)->Arg(10000)->Arg(20000)->Iterations(kBlockUpdates)->Unit(benchmark::kMillisecond);
BENCHMARK(FastBlockUpdate)->Arg(2500)->Arg(10000)->Arg(20000)->Iterations(kBlockUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
