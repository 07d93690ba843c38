// Runs many seeded demo scenes and prints how they settle: the scene's promise is that the
// cubes fall, bounce visibly, tumble and come to rest in a pile on the floor.
//
//   settle_report [scenes [frame step in s]]
//
// Without a frame step it reports two: the demo's usual 0.015 s and the 0.1 s cap.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "physics/physics_api.h"
#include "physics/scene.h"
#include "platform/random.h"
#include "tests/support/physics/pace_probe.h"
#include "tests/support/physics/scene_watch.h"

namespace {

// Long enough to see whether a scene still moves after 20 s.
constexpr PhysicsReal kRunTime = 30;

struct Totals {
  std::vector<PhysicsReal> settleTimes;
  int32_t cubes = 0;
  int32_t bounced = 0;
  int32_t lost = 0;
  int32_t tunnellingEvents = 0;
  PhysicsReal deepestIntoFloor = 0;
  PhysicsReal deepestIntoCube = 0;
};

void RunScene(uint32_t seed, PhysicsReal step, Totals& totals) {
  PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
  SeedRandom(seed);
  BuildScene(world);
  SceneWatch watch;
  StartWatch(watch, world);
  const int32_t frames = static_cast<int32_t>(kRunTime / step + 0.5);
  for (int32_t frame = 0; frame < frames; ++frame) {
    NewtonUpdate(world, step);
    WatchFrame(watch, world, step);
  }
  totals.settleTimes.push_back(SettleTime(watch));
  totals.cubes += CubeCount(watch);
  totals.bounced += BouncedCubes(watch);
  totals.lost += LostCubes(watch);
  totals.tunnellingEvents += watch.tunnellingEvents;
  totals.deepestIntoFloor = std::max(totals.deepestIntoFloor, watch.deepestIntoFloor);
  totals.deepestIntoCube = std::max(totals.deepestIntoCube, watch.deepestIntoCube);
  NewtonDestroy(world);
}

PhysicsReal ShareAtRestBy(const Totals& totals, PhysicsReal time) {
  const auto settled = std::count_if(totals.settleTimes.begin(), totals.settleTimes.end(),
                                     [time](PhysicsReal t) { return t <= time; });
  return 100.0 * settled / totals.settleTimes.size();
}

PhysicsReal Median(std::vector<PhysicsReal> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(int32_t scenes, PhysicsReal step) {
  Totals totals;
  for (int32_t s = 0; s < scenes; ++s) RunScene(static_cast<uint32_t>(s + 1), step, totals);
  std::printf("%d scenes (seeds 1..%d), frame step %.3f s, %.0f s each\n", scenes, scenes, step, kRunTime);
  std::printf("  at rest by  5 s: %5.1f%%\n", ShareAtRestBy(totals, 5));
  std::printf("  at rest by 10 s: %5.1f%%\n", ShareAtRestBy(totals, 10));
  std::printf("  at rest by 20 s: %5.1f%%\n", ShareAtRestBy(totals, 20));
  std::printf("  median settle time: %.2f s (slowest %.2f s)\n", Median(totals.settleTimes),
              *std::max_element(totals.settleTimes.begin(), totals.settleTimes.end()));
  std::printf("  cubes that bounced (rose at >= %.0f m/s): %d of %d (%.1f%%)\n", kBounceSpeed, totals.bounced,
              totals.cubes, 100.0 * totals.bounced / totals.cubes);
  std::printf("  cubes lost off the floor: %d (%.2f%%)\n", totals.lost, 100.0 * totals.lost / totals.cubes);
  std::printf("  tunnelling events: %d\n", totals.tunnellingEvents);
  std::printf("  deepest penetration (overlap to undo): %.4f m into the floor, %.4f m into another cube\n\n",
              totals.deepestIntoFloor, totals.deepestIntoCube);
}

void ReportPace() {
  // Frame steps reach the library as floats widened to doubles; a whole-millisecond timer
  // gives 15 ms frames with a 16 ms one now and then.
  const PhysicsReal frame15 = 0.015f;
  const PhysicsReal frame16 = 0.016f;
  std::printf("Even pace (worst ratio, update to update, of a coasting cube's motion per second; 1 is even):\n");
  std::printf("  15 ms frames: %.4f\n", WorstPaceRatio({frame15}, 300));
  std::printf("  15/15/16 ms frames: %.4f\n\n", WorstPaceRatio({frame15, frame15, frame16}, 300));
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t scenes = argc > 1 ? std::atoi(argv[1]) : 500;
  if (scenes <= 0) {
    std::fprintf(stderr, "usage: settle_report [scenes [frame step in s]]\n");
    return 2;
  }
  ReportPace();
  std::printf("A scene is at rest once no vertex of a cube left on the floor moves faster than %.2f m/s.\n\n",
              kRestSpeed);
  if (argc > 2) {
    Report(scenes, std::atof(argv[2]));
  } else {
    Report(scenes, 0.015);
    Report(scenes, 0.1);
  }
  return 0;
}
