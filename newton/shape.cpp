// Box shapes, their handles and their reference counts.
#include <atomic>
#include <cstdint>

#include "newton/handles.h"
#include "newton/input_checks.h"
#include "newton/solver_setup.h"

namespace {

// Larger boxes than this make no sense in a world 200 wide, and their bounds arithmetic
// stays far from overflow.
constexpr PhysicsReal kLongestBoxEdge = 1000;

bool IsBoxEdge(PhysicsReal edge) { return newton::IsPositiveFinite(edge) && edge <= kLongestBoxEdge; }

// Handles are numbers from one count shared by all worlds, never given out twice: a
// handle released long ago cannot name a shape made since at the same address, and no
// handle of one world names a shape of another.
PhysicsShape* NewShapeHandle() {
  static std::atomic<uintptr_t> handlesGiven{0};
  return reinterpret_cast<PhysicsShape*>(++handlesGiven);
}

}  // namespace

extern "C" {

PhysicsShape* NewtonCreateBox(PhysicsWorld* world, PhysicsReal dx, PhysicsReal dy, PhysicsReal dz,
                              const PhysicsReal* offsetMatrix) {
  if (!world || offsetMatrix || !IsBoxEdge(dx) || !IsBoxEdge(dy) || !IsBoxEdge(dz)) return nullptr;
  const btVector3 halfExtents(dx / 2, dy / 2, dz / 2);
  auto shape = std::make_unique<newton::Shape>(halfExtents);
  newton::FitBoxMargin(shape->box, halfExtents);
  PhysicsShape* handle = NewShapeHandle();
  world->liveShapes.emplace(handle, std::move(shape));
  return handle;
}

void NewtonReleaseCollision(PhysicsWorld* world, PhysicsShape* handle) {
  newton::Shape* shape = world ? newton::FindShape(*world, handle) : nullptr;
  if (!shape || !shape->heldByCaller) return;
  shape->heldByCaller = false;
  if (shape->bodyReferences == 0) world->liveShapes.erase(handle);
}

}  // extern "C"
