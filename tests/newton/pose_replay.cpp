// Scenes replayed at the demo's pace, printed exactly. Two builds of the library that print
// the same text moved every body alike: the tests of every other target (Newton.dll under
// Wine, the browser's module under node and in chromium, libNewton.so for arm64 under qemu,
// and this build with glibc's FMA variants turned off) compare what it prints there with what
// it prints here.
//
// First the demo's scene on a few seeds, every vertex of every body every 30 frames. Then 100
// scenes that reach further, each reduced at a few moments to a hash of every vertex of every
// body: columns of cubes like the demo's, half of them starting turned (so Bullet's
// integration calls sine and cosine on every substep), some with cubes thrown fast at the
// column from the side (so the updates run their shortest substeps), at every elasticity.
//
//   pose_replay > poses.txt
//   pose_replay --scene N     the wide scene N alone, every vertex of every body every frame,
//                             to find the frame where two builds part
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

constexpr int kWideScenes = 100;
// The moments each wide scene is hashed at: in the first fall, among the first impacts and
// throws, while the pile tumbles, and about 9.3 s in, once most piles have settled.
constexpr int kHashedFrames[] = {40, 120, 300, 600};

constexpr PhysicsReal kCubeMass = 10;
constexpr PhysicsReal kGravity = 10;

// The bits in hexadecimal: exact, and the same text from the same value on every platform's
// C library.
void PrintReal(PhysicsReal value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::printf(" %016llx", static_cast<unsigned long long>(bits));
}

void PrintWorld(const char* scene, uint32_t number, int frame, const PhysicsWorld* world) {
  const std::vector<BodyState> bodies = CaptureWorld(world);
  for (size_t b = 0; b < bodies.size(); ++b) {
    std::printf("%s %u frame %d body %d faces %d", scene, static_cast<unsigned>(number), frame, static_cast<int>(b),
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

// 64-bit FNV-1a over every body's face count and the bits of every vertex, byte by byte from
// the lowest: the same on every platform.
uint64_t HashWorld(const PhysicsWorld* world) {
  uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](uint64_t value) {
    for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ (value & 0xFF)) * 1099511628211ull;
  };
  for (const BodyState& body : CaptureWorld(world)) {
    add(static_cast<uint64_t>(body.faceCount));
    for (const Face& face : body.faces)
      for (const Vec3& v : face.vertices)
        for (const PhysicsReal coordinate : {v.x, v.y, v.z}) {
          uint64_t bits;
          std::memcpy(&bits, &coordinate, sizeof bits);
          add(bits);
        }
  }
  return hash;
}

// The cubes thrown in the scene being replayed, and the acceleration each is thrown with over
// its first frame; gravity alone afterwards.
struct Throw {
  PhysicsBody* body;
  PhysicsReal acceleration[3];
};
std::vector<Throw> throws;
bool throwing = false;

void ThrowOrFall(PhysicsBody* body) {
  PhysicsReal mass, ixx, iyy, izz;
  NewtonBodyGetMassMatrix(body, &mass, &ixx, &iyy, &izz);
  PhysicsReal force[3] = {0, -kGravity * mass, 0};
  if (throwing)
    for (const Throw& t : throws)
      if (t.body == body)
        for (int axis = 0; axis < 3; ++axis) force[axis] += t.acceleration[axis] * mass;
  NewtonBodySetForce(body, force);
}

PhysicsBody* AddCube(PhysicsWorld* world, const PhysicsReal (&matrix)[16]) {
  PhysicsShape* shape = NewtonCreateBox(world, 1, 1, 1, nullptr);
  PhysicsBody* body = NewtonCreateBody(world, shape);
  NewtonReleaseCollision(world, shape);
  NewtonBodySetMassMatrix(body, kCubeMass, kCubeMass, kCubeMass, kCubeMass);
  NewtonBodySetMatrix(body, matrix);
  NewtonBodySetForceAndTorqueCallback(body, ThrowOrFall);
  return body;
}

// The rotation of the quaternion (w, x, y, z) of small whole numbers, not all zero: each entry
// a whole number divided once by w² + x² + y² + z², so every build computes the same bits
// without a square root or a sine.
void SetRotation(PhysicsReal (&matrix)[16], int32_t w, int32_t x, int32_t y, int32_t z) {
  const PhysicsReal n = w * w + x * x + y * y + z * z;
  const int32_t rows[3][3] = {{w * w + x * x - y * y - z * z, 2 * (x * y + w * z), 2 * (x * z - w * y)},
                              {2 * (x * y - w * z), w * w - x * x + y * y - z * z, 2 * (y * z + w * x)},
                              {2 * (x * z + w * y), 2 * (y * z - w * x), w * w - x * x - y * y + z * z}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) matrix[row * 4 + column] = rows[row][column] / n;
}

// Wide scene n: the floor, 6 to 15 cubes in a column as the demo places them, turned in the
// odd scenes; in every other pair of scenes 1 to 3 more cubes 8 m out to one side, thrown at
// the column at up to 30 m/s; the elasticity one of 0, 1/4, ... 1.
PhysicsWorld* BuildWideScene(int n) {
  PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
  SeedRandom(1000 + static_cast<uint32_t>(n));
  throws.clear();
  PhysicsShape* floorShape = NewtonCreateBox(world, 10, 0.1, 10, nullptr);
  NewtonCreateBody(world, floorShape);
  NewtonReleaseCollision(world, floorShape);

  const bool turned = n % 2 == 1;
  const int32_t count = 6 + Random(10);
  for (int32_t i = 0; i < count; ++i) {
    PhysicsReal matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    matrix[12] = Random(4) - Random(4);
    matrix[13] = CubeStartHeight(i);
    matrix[14] = Random(4) - Random(4);
    if (turned) {
      int32_t q[4];
      do {
        for (int32_t& component : q) component = Random(7) - 3;
      } while (q[0] == 0 && q[1] == 0 && q[2] == 0 && q[3] == 0);
      SetRotation(matrix, q[0], q[1], q[2], q[3]);
    }
    AddCube(world, matrix);
  }

  if (n % 4 >= 2) {
    const int32_t thrown = 1 + Random(3);
    for (int32_t i = 0; i < thrown; ++i) {
      // From 8 m out along one of the four horizontal directions, at 2 to 7 m up.
      const int32_t side = Random(4);
      const PhysicsReal sign = side < 2 ? 1 : -1;
      const int out = side % 2 == 0 ? 0 : 2, across = 2 - out;  // x or z
      PhysicsReal matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      matrix[12 + out] = 8 * sign;
      matrix[13] = 2 + Random(6);
      matrix[12 + across] = Random(5) - 2;
      // 1000 to 2000 m/s² over the first frame of 15 ms: 15 to 30 m/s towards the column,
      // with a little lift.
      Throw t{AddCube(world, matrix), {0, 0, 0}};
      t.acceleration[out] = -sign * (1000 + 250 * Random(5));
      t.acceleration[1] = 50 * Random(5);
      throws.push_back(t);
    }
  }

  const int32_t group = NewtonMaterialGetDefaultGroupID(world);
  NewtonMaterialSetDefaultElasticity(world, group, group, Random(5) / 4.0);
  return world;
}

// Steps wide scene n, hashing it at the moments, or printing every frame in full.
void ReplayWideScene(int n, bool full) {
  PhysicsWorld* world = BuildWideScene(n);
  const int last = kHashedFrames[std::size(kHashedFrames) - 1];
  for (int frame = 1; frame <= last; ++frame) {
    throwing = frame == 1;
    NewtonUpdate(world, kFrameSteps[frame % 3]);
    if (full) {
      PrintWorld("scene", static_cast<uint32_t>(n), frame, world);
      continue;
    }
    for (const int hashed : kHashedFrames)
      if (frame == hashed)
        std::printf("scene %d frame %d hash %016llx\n", n, frame,
                    static_cast<unsigned long long>(HashWorld(world)));
  }
  NewtonDestroy(world);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scene") == 0) {
    const int n = std::atoi(argv[2]);
    if (n < 0 || n >= kWideScenes) {
      std::fprintf(stderr, "pose_replay: the scenes are 0 to %d\n", kWideScenes - 1);
      return 2;
    }
    ReplayWideScene(n, true);
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: pose_replay [--scene N]\n");
    return 2;
  }
  for (const uint32_t seed : kSeeds) {
    PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
    SeedRandom(seed);
    BuildScene(world);
    PrintWorld("seed", seed, 0, world);
    for (int frame = 1; frame <= kFrames; ++frame) {
      NewtonUpdate(world, kFrameSteps[frame % 3]);
      if (frame % kFramesPerPrint == 0) PrintWorld("seed", seed, frame, world);
    }
    NewtonDestroy(world);
  }
  for (int n = 0; n < kWideScenes; ++n) ReplayWideScene(n, false);
  return 0;
}
