// Scenes of boxes as plain data, so one scene can be built through the library and
// directly in Bullet alike.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/physics_api.h"

struct BoxSpec {
  PhysicsReal edges[3];
  PhysicsReal position[3];  // identity orientation
  PhysicsReal mass;         // 0: fixed
  PhysicsReal inertia;      // each principal value
};

struct SceneSpec {
  std::vector<BoxSpec> boxes;
  PhysicsReal elasticity;
};

// Boxes in columns ten layers high over a floor, a gap of 0.1 between layers and a small
// seeded sideways jitter, so the columns settle and partly topple into a pile.
SceneSpec PileScene(int32_t boxCount, uint32_t seed);

// Unit boxes of mass 10 and inertia 10 on a cubic grid of pitch 1.6, no floor: far enough
// apart that none touches another. The grid's lowest corner is at x = -95, so that boxes
// launched along +x stay in the world for a second.
SceneSpec BlockScene(int32_t boxCount);

// The demo's scene for a seed, as BuildScene makes it, read back through the interface.
SceneSpec DemoScene(uint32_t seed);

// Every body falls under ApplyGravity.
PhysicsWorld* BuildThroughLibrary(const SceneSpec& scene);
