// Small builders for the physics tests and benchmarks: worlds that close themselves and boxes
// in one call.
#pragma once

#include <memory>

#include "physics/physics_api.h"
#include "tests/support/physics/body_probe.h"

struct WorldCloser {
  void operator()(PhysicsWorld* world) const { NewtonDestroy(world); }
};
using WorldHandle = std::unique_ptr<PhysicsWorld, WorldCloser>;

WorldHandle MakeWorld();

// A box body of the given edges, its shape released, still fixed and at the origin.
PhysicsBody* AddBox(PhysicsWorld* world, Vec3 edges);
// The demo's floor: 10 x 0.1 x 10, fixed at the origin, top face at y = 0.05.
PhysicsBody* AddFloor(PhysicsWorld* world);
// A fixed box at a position.
PhysicsBody* AddFixedBox(PhysicsWorld* world, Vec3 edges, Vec3 position);
// A moving box with equal principal inertia values, at a position, identity orientation.
PhysicsBody* AddMovingBox(PhysicsWorld* world, Vec3 edges, Vec3 position, PhysicsReal mass, PhysicsReal inertia,
                          NewtonApplyForceAndTorque callback);
// The demo's cube: edge 1, mass 10, inertia 10, falling under ApplyGravity.
PhysicsBody* AddFallingCube(PhysicsWorld* world, Vec3 position);

void PlaceAt(PhysicsBody* body, Vec3 position);
Vec3 CentreOf(PhysicsBody* body);

// Updates the world frames of the given step until the time has passed.
void Simulate(PhysicsWorld* world, PhysicsReal step, PhysicsReal seconds);

// The substeps an update of step seconds runs while no bodies close on each other fast: the
// fewest substeps of the longest length the library allows.
int CoarseSubsteps(PhysicsReal step);
