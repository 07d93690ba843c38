// Tests that keep callers' bad numbers out of the solver.
#pragma once

#include <cmath>
#include <cstddef>

#include "physics/physics_api.h"

namespace newton {

inline bool AllFinite(const PhysicsReal* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

inline bool IsPositiveFinite(PhysicsReal value) { return std::isfinite(value) && value > 0; }

// A moving body's mass, and its three principal inertia values.
bool IsMass(PhysicsReal mass);
bool IsInertia(PhysicsReal Ixx, PhysicsReal Iyy, PhysicsReal Izz);
// A force a body of this mass can take.
bool IsForceFor(const PhysicsReal* force, PhysicsReal mass);

// A body matrix the solver can take: finite, rows one to three a right-handed orthonormal
// basis (to single-precision rounding), and a position whose arithmetic cannot overflow.
bool IsPlacementMatrix(const PhysicsReal* matrix);

}  // namespace newton
