/*
 * Builds test bodies in layers: AddBox makes the shape and the body, AddFixedBox places it, and
 * AddMovingBox adds mass and a force callback. The floor and the falling cube are these with fixed
 * values. The world handle must outlive the bodies, which are plain pointers into its world.
 */
#include "tests/support/physics/test_bodies.h"

#include <algorithm>
#include <cmath>

#include "newton/substep_limits.h"
#include "physics/scene.h"

WorldHandle MakeWorld() { return WorldHandle(NewtonCreate(nullptr, nullptr)); }

PhysicsBody* AddBox(PhysicsWorld* world, Vec3 edges) {
  PhysicsShape* shape = NewtonCreateBox(world, edges.x, edges.y, edges.z, nullptr);
  PhysicsBody* body = NewtonCreateBody(world, shape);
  NewtonReleaseCollision(world, shape);
  return body;
}

PhysicsBody* AddFixedBox(PhysicsWorld* world, Vec3 edges, Vec3 position) {
  PhysicsBody* body = AddBox(world, edges);
  PlaceAt(body, position);
  return body;
}

PhysicsBody* AddFloor(PhysicsWorld* world) { return AddFixedBox(world, {10, 0.1, 10}, {0, 0, 0}); }

PhysicsBody* AddMovingBox(PhysicsWorld* world, Vec3 edges, Vec3 position, PhysicsReal mass, PhysicsReal inertia,
                          NewtonApplyForceAndTorque callback) {
  PhysicsBody* body = AddFixedBox(world, edges, position);
  NewtonBodySetMassMatrix(body, mass, inertia, inertia, inertia);
  NewtonBodySetForceAndTorqueCallback(body, callback);
  return body;
}

PhysicsBody* AddFallingCube(PhysicsWorld* world, Vec3 position) {
  return AddMovingBox(world, {1, 1, 1}, position, 10, 10, ApplyGravity);
}

void PlaceAt(PhysicsBody* body, Vec3 position) {
  // Four rows of four: the three axes, here unrotated, and then the position in elements 12 to 14.
  const PhysicsReal matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, position.x, position.y, position.z, 1};
  NewtonBodySetMatrix(body, matrix);
}

Vec3 CentreOf(PhysicsBody* body) { return Centre(CaptureBody(body)); }

void Simulate(PhysicsWorld* world, PhysicsReal step, PhysicsReal seconds) {
  // Adding 0.5 rounds to the nearest count. In double arithmetic 0.3 / 0.1 falls just below 3 and
  // would otherwise be cut to 2 frames.
  const int frames = static_cast<int>(seconds / step + 0.5);
  for (int i = 0; i < frames; ++i) NewtonUpdate(world, step);
}

int CoarseSubsteps(PhysicsReal step) {
  // The step is capped first, then a partial substep is rounded up: a product of 2.5 gives 3.
  return int(std::ceil(std::min(step, newton::kLongestUpdate) * newton::kCoarseSubstepRate));
}
