// Follows the demo's scene frame by frame, through the interface alone, and keeps the
// faults and milestones the scene is judged by.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/physics/body_probe.h"

// A vertex moving slower than this counts as at rest (m/s).
constexpr PhysicsReal kRestSpeed = 0.01;
// A cube rising at least this fast has bounced (m/s).
constexpr PhysicsReal kBounceSpeed = 1.0;

struct SceneWatch {
  PhysicsReal time = 0;
  std::vector<BodyState> last;
  // Per body, in iteration order.
  std::vector<bool> bounced;
  std::vector<PhysicsReal> lastMotionTime;
  int32_t tunnellingEvents = 0;
  // The deepest overlap of a cube with the floor, and with another cube.
  PhysicsReal deepestIntoFloor = 0;
  PhysicsReal deepestIntoCube = 0;
};

void StartWatch(SceneWatch& watch, const PhysicsWorld* world);
// Call after each update with the step it took.
void WatchFrame(SceneWatch& watch, const PhysicsWorld* world, PhysicsReal step);

// The floor's top is at y = 0.05: a cube whose centre ends below 0 fell off it.
bool IsLost(const BodyState& cube);
int32_t LostCubes(const SceneWatch& watch);
int32_t BouncedCubes(const SceneWatch& watch);
int32_t CubeCount(const SceneWatch& watch);
// When the last cube still on the floor stopped moving.
PhysicsReal SettleTime(const SceneWatch& watch);
