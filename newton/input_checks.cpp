#include "newton/input_checks.h"

#include <algorithm>

namespace newton {

namespace {

constexpr PhysicsReal kBasisTolerance = 1e-5;
constexpr PhysicsReal kFarthestPosition = 1e6;

// What a moving body may be given. Each range makes sense in a world 200 m wide with
// boxes up to 1000 m long, and together they keep the solver clear of overflow, of
// underflow and of division by zero.
// Masses from a milligram to a cube of water as long as the longest box edge (1000 m).
constexpr PhysicsReal kLightestMass = 1e-6;
constexpr PhysicsReal kHeaviestMass = 1e12;
// Those masses on levers from a millimetre to that edge.
constexpr PhysicsReal kSmallestInertia = 1e-12;
constexpr PhysicsReal kLargestInertia = 1e18;
// Bullet turns the principal values into a tensor in world axes, whose rounding blurs
// anything below about 1e-16 of the largest value; a contact about an axis so blurred can
// come out with no stiffness at all, and divides by zero. A spread of 1e8 stays far from
// that and still allows a rod 10000 times longer than it is thick.
constexpr PhysicsReal kWidestInertiaSpread = 1e8;
// Per force component, in m/s^2: 1000 g. A body pushed that hard from rest crosses the
// world in 0.2 s, and leaves it by a few tens of metres at most before it stops. Only the
// ratio of force to mass moves a body, so the limit scales with the mass.
constexpr PhysicsReal kLargestAcceleration = 1e4;

PhysicsReal Dot(const PhysicsReal* a, const PhysicsReal* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

bool IsMass(PhysicsReal mass) { return mass >= kLightestMass && mass <= kHeaviestMass; }

bool IsInertia(PhysicsReal Ixx, PhysicsReal Iyy, PhysicsReal Izz) {
  for (const PhysicsReal value : {Ixx, Iyy, Izz})
    if (!(value >= kSmallestInertia && value <= kLargestInertia)) return false;
  return std::max({Ixx, Iyy, Izz}) <= kWidestInertiaSpread * std::min({Ixx, Iyy, Izz});
}

bool IsForceFor(const PhysicsReal* force, PhysicsReal mass) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::fabs(force[axis]) <= kLargestAcceleration * mass)) return false;
  return true;
}

bool IsPlacementMatrix(const PhysicsReal* matrix) {
  if (!AllFinite(matrix, 16)) return false;
  const PhysicsReal* rows[3] = {matrix, matrix + 4, matrix + 8};
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) {
      const PhysicsReal expected = i == j ? 1 : 0;
      if (std::fabs(Dot(rows[i], rows[j]) - expected) > kBasisTolerance) return false;
    }
  const PhysicsReal* x = rows[0];
  const PhysicsReal* y = rows[1];
  const PhysicsReal xCrossY[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  if (Dot(xCrossY, rows[2]) <= 0) return false;
  for (int i = 12; i < 15; ++i)
    if (std::fabs(matrix[i]) > kFarthestPosition) return false;
  return true;
}

}  // namespace newton
