/*
 * Lays out benchmark scenes as lists of boxes and turns such a list into a live world. Two layouts
 * are computed from a box count; the demo's is read back from a temporary world. The specs hold
 * plain numbers and no body pointers, so a scene outlives the world it came from.
 */
#include "bench/physics/box_scenes.h"

#include <cmath>
#include <random>

#include "physics/scene.h"
#include "platform/random.h"
#include "tests/support/physics/body_probe.h"
#include "tests/support/physics/test_bodies.h"

namespace {

constexpr int32_t kPileLayers = 10;
constexpr PhysicsReal kPilePitch = 1.1;
constexpr PhysicsReal kBlockPitch = 1.6;

// Takes ixx for all three principal values, so it suits only bodies whose inertia is equal about
// each axis.
BoxSpec Describe(const BodyState& state) {
  const Vec3 centre = Centre(state);
  // Identity orientation: the extents are the vertices' spread along each axis.
  Vec3 low = centre, high = centre;
  for (const Face& face : state.faces)
    for (const Vec3& v : face.vertices) {
      low = {std::fmin(low.x, v.x), std::fmin(low.y, v.y), std::fmin(low.z, v.z)};
      high = {std::fmax(high.x, v.x), std::fmax(high.y, v.y), std::fmax(high.z, v.z)};
    }
  PhysicsReal mass, ixx, iyy, izz;
  NewtonBodyGetMassMatrix(state.body, &mass, &ixx, &iyy, &izz);
  return BoxSpec{{high.x - low.x, high.y - low.y, high.z - low.z}, {centre.x, centre.y, centre.z}, mass, ixx};
}

}  // namespace

SceneSpec PileScene(int32_t boxCount, uint32_t seed) {
  // Rounds up so the boxes fit in ten layers or fewer: 1000 give side 10 and ten full layers, 1001
  // give side 11 and nine layers, the last partly filled.
  const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(boxCount / static_cast<double>(kPileLayers))));
  const PhysicsReal floorEdge = side * kPilePitch + 20;
  SceneSpec scene{{BoxSpec{{floorEdge, 0.1, floorEdge}, {0, 0, 0}, 0, 0}}, 1.0};
  std::mt19937 generator(seed);
  std::uniform_real_distribution<PhysicsReal> jitter(-0.35, 0.35);
  for (int32_t i = 0; i < boxCount; ++i) {
    const int32_t layer = i / (side * side);
    const int32_t column = i % (side * side);
    const PhysicsReal x = (column % side - (side - 1) / 2.0) * kPilePitch + jitter(generator);
    const PhysicsReal z = (column / side - (side - 1) / 2.0) * kPilePitch + jitter(generator);
    // The floor's top is at 0.05, so the lowest boxes, reaching half an edge below 0.6, start 0.05
    // above it.
    const PhysicsReal y = 0.6 + layer * kPilePitch;
    scene.boxes.push_back(BoxSpec{{1, 1, 1}, {x, y, z}, 10, 10});
  }
  return scene;
}

SceneSpec BlockScene(int32_t boxCount) {
  const int32_t side = static_cast<int32_t>(std::ceil(std::cbrt(static_cast<double>(boxCount))));
  SceneSpec scene{{}, 1.0};
  for (int32_t i = 0; i < boxCount; ++i) {
    // x runs fastest, then y, then z: with side 14, box 15 lands at x index 1, y index 1, z index
    // 0.
    const PhysicsReal x = -95 + (i % side) * kBlockPitch;
    const PhysicsReal y = (i / side % side) * kBlockPitch;
    const PhysicsReal z = (i / (side * side)) * kBlockPitch;
    scene.boxes.push_back(BoxSpec{{1, 1, 1}, {x, y, z}, 10, 10});
  }
  return scene;
}

SceneSpec DemoScene(uint32_t seed) {
  PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
  // Seeding must precede BuildScene, so that its random draws repeat for the same seed.
  SeedRandom(seed);
  BuildScene(world);
  SceneSpec scene{{}, 1.0};
  for (const BodyState& state : CaptureWorld(world)) scene.boxes.push_back(Describe(state));
  NewtonDestroy(world);
  return scene;
}

PhysicsWorld* BuildThroughLibrary(const SceneSpec& scene) {
  PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
  for (const BoxSpec& box : scene.boxes) {
    PhysicsBody* body = AddBox(world, {box.edges[0], box.edges[1], box.edges[2]});
    // A box of mass 0 is given neither mass nor force callback, so it stays fixed where it is
    // placed.
    if (box.mass > 0) {
      NewtonBodySetMassMatrix(body, box.mass, box.inertia, box.inertia, box.inertia);
      NewtonBodySetForceAndTorqueCallback(body, ApplyGravity);
    }
    PlaceAt(body, {box.position[0], box.position[1], box.position[2]});
  }
  const int32_t group = NewtonMaterialGetDefaultGroupID(world);
  NewtonMaterialSetDefaultElasticity(world, group, group, scene.elasticity);
  return world;
}
