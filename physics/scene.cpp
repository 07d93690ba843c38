#include "physics/scene.h"

#include "platform/random.h"

namespace {

constexpr PhysicsReal kCubeMass = 10.0;
constexpr PhysicsReal kGravity = 10.0;

void AddFloor(PhysicsWorld* world) {
  PhysicsShape* shape = NewtonCreateBox(world, 10.0, 0.1, 10.0, nullptr);
  NewtonCreateBody(world, shape);
  NewtonReleaseCollision(world, shape);
}

void AddCube(PhysicsWorld* world, int32_t i) {
  PhysicsShape* shape = NewtonCreateBox(world, 1.0, 1.0, 1.0, nullptr);
  PhysicsBody* body = NewtonCreateBody(world, shape);
  NewtonReleaseCollision(world, shape);

  const int32_t a = Random(4);
  const int32_t b = Random(4);
  const PhysicsReal x = a - b;
  const PhysicsReal y = CubeStartHeight(i);
  const int32_t c = Random(4);
  const int32_t d = Random(4);
  const PhysicsReal z = c - d;
  const PhysicsReal matrix[16] = {
      1, 0, 0, 0,  //
      0, 1, 0, 0,  //
      0, 0, 1, 0,  //
      x, y, z, 1,
  };

  // The inertia equals the mass on purpose: six times a solid cube's, so the cubes roll.
  NewtonBodySetMassMatrix(body, kCubeMass, kCubeMass, kCubeMass, kCubeMass);
  NewtonBodySetMatrix(body, matrix);
  NewtonBodySetForceAndTorqueCallback(body, ApplyGravity);
}

}  // namespace

PhysicsReal CubeStartHeight(int32_t i) {
  // 5 + 1.2 * i rounds twice and can miss the nearest double; one correctly rounded
  // division of exact integers cannot.
  return static_cast<PhysicsReal>(50 + 12 * i) / 10.0;
}

void BuildScene(PhysicsWorld* world) {
  AddFloor(world);
  const int32_t count = 6 + Random(10);
  for (int32_t i = 0; i < count; ++i) AddCube(world, i);

  const int32_t group = NewtonMaterialGetDefaultGroupID(world);
  NewtonMaterialSetDefaultElasticity(world, group, group, 1.0);
}

void ApplyGravity(PhysicsBody* body) {
  PhysicsReal mass, ixx, iyy, izz;
  NewtonBodyGetMassMatrix(body, &mass, &ixx, &iyy, &izz);
  const PhysicsReal force[3] = {0.0, -kGravity * mass, 0.0};
  NewtonBodySetForce(body, force);
}
