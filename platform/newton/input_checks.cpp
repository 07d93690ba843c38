/*
 * Decides whether sixteen reals place a body rigidly: finite throughout, the first three rows
 * perpendicular unit vectors forming a right-handed basis, and a position within bounds on each
 * axis.
 */
#include "platform/newton/input_checks.h"

namespace newton {

namespace {

constexpr PhysicsReal kBasisTolerance = 1e-5;
constexpr PhysicsReal kFarthestPosition = 1e6;

PhysicsReal Dot(const PhysicsReal* a, const PhysicsReal* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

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
  // Perpendicular unit rows may still mirror space. The cross product then points against the
  // third row, giving about -1 instead of 1.
  if (Dot(xCrossY, rows[2]) <= 0) return false;
  for (int i = 12; i < 15; ++i)
    if (std::fabs(matrix[i]) > kFarthestPosition) return false;
  return true;
}

}  // namespace newton
