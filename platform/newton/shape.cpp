// Box shapes and their reference counts.
#include "platform/newton/handles.h"
#include "platform/newton/input_checks.h"
#include "platform/newton/solver_setup.h"

namespace {

// Larger boxes than this make no sense in a world 200 wide, and their bounds arithmetic
// stays far from overflow.
constexpr PhysicsReal kLongestBoxEdge = 1000;

bool IsBoxEdge(PhysicsReal edge) { return newton::IsPositiveFinite(edge) && edge <= kLongestBoxEdge; }

}  // namespace

extern "C" {

PhysicsShape* NewtonCreateBox(PhysicsWorld* world, PhysicsReal dx, PhysicsReal dy, PhysicsReal dz,
                              const PhysicsReal* offsetMatrix) {
  if (!world || offsetMatrix || !IsBoxEdge(dx) || !IsBoxEdge(dy) || !IsBoxEdge(dz)) return nullptr;
  const btVector3 halfExtents(dx / 2, dy / 2, dz / 2);
  auto shape = std::make_unique<PhysicsShape>(world, halfExtents);
  newton::FitBoxMargin(shape->box, halfExtents);
  PhysicsShape* handle = shape.get();
  world->liveShapes.emplace(handle, std::move(shape));
  return handle;
}

void NewtonReleaseCollision(PhysicsWorld* world, PhysicsShape* shape) {
  // Looked up before use: a second release may name a shape that is already gone.
  if (!world || !world->liveShapes.contains(shape) || !shape->heldByCaller) return;
  shape->heldByCaller = false;
  if (shape->bodyReferences == 0) world->liveShapes.erase(shape);
}

}  // extern "C"
