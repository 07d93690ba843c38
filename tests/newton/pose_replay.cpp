// The demo's scene on a few fixed seeds, stepped at the demo's pace, printed as the exact
// values of every body's vertices every half second or so. Two builds of the library that
// print the same text moved every body alike: the Windows tests compare what Newton.dll
// prints under Wine with what libNewton.so prints on Linux.
//
//   pose_replay > poses.txt
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "physics/scene.h"
#include "platform/random.h"
#include "tests/support/physics/body_probe.h"

namespace {

constexpr uint32_t kSeeds[] = {1, 2, 3};
// Frames of 15, 15 and 16 ms, as a millisecond clock cuts the demo's pace, widened from
// float as the program passes them.
constexpr float kFrameSteps[] = {0.015f, 0.015f, 0.016f};
// About 6.4 s: the fall, the bounces and the tumbling, and the pile coming to rest.
constexpr int kFrames = 420;
constexpr int kFramesPerPrint = 30;

// The bits in hexadecimal: exact, and the same text from the same value on every platform's
// C library.
void PrintReal(PhysicsReal value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::printf(" %016llx", static_cast<unsigned long long>(bits));
}

void PrintWorld(uint32_t seed, int frame, const PhysicsWorld* world) {
  const std::vector<BodyState> bodies = CaptureWorld(world);
  for (size_t b = 0; b < bodies.size(); ++b) {
    std::printf("seed %u frame %d body %d faces %d", static_cast<unsigned>(seed), frame, static_cast<int>(b),
                static_cast<int>(bodies[b].faceCount));
    for (const Face& face : bodies[b].faces)
      for (const Vec3& v : face.vertices) {
        PrintReal(v.x);
        PrintReal(v.y);
        PrintReal(v.z);
      }
    std::printf("\n");
  }
}

}  // namespace

int main() {
  for (const uint32_t seed : kSeeds) {
    PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
    SeedRandom(seed);
    BuildScene(world);
    PrintWorld(seed, 0, world);
    for (int frame = 1; frame <= kFrames; ++frame) {
      NewtonUpdate(world, kFrameSteps[frame % 3]);
      if (frame % kFramesPerPrint == 0) PrintWorld(seed, frame, world);
    }
    NewtonDestroy(world);
  }
  return 0;
}
