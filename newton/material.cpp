// The one material group and its elasticity.
#include <algorithm>
#include <cmath>

#include "newton/handles.h"
#include "newton/solver_setup.h"

namespace {
constexpr int32_t kDefaultGroup = 0;
}

extern "C" {

int32_t NewtonMaterialGetDefaultGroupID(const PhysicsWorld*) { return kDefaultGroup; }

void NewtonMaterialSetDefaultElasticity(PhysicsWorld* world, int32_t id0, int32_t id1, PhysicsReal elasticity) {
  // Clamping would let a NaN through, so it is refused here; an infinity is refused too, not
  // clamped to an end.
  if (!world || id0 != kDefaultGroup || id1 != kDefaultGroup || !std::isfinite(elasticity)) return;
  world->elasticity = std::clamp(elasticity, PhysicsReal(0), PhysicsReal(1));
  // NewtonCreateBody passes the stored value to later bodies; those that already exist are updated
  // here.
  for (const auto& body : world->bodies) newton::SetBodyElasticity(body->rigid, world->elasticity);
}

}  // extern "C"
