#include "newton/stopping.h"

#include <cmath>

#include "newton/solver_setup.h"

namespace newton {

namespace {

bool IsFinite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool HasFiniteState(const btRigidBody& rigid) {
  const btMatrix3x3& axes = rigid.getCenterOfMassTransform().getBasis();
  return IsFinite(axes[0]) && IsFinite(axes[1]) && IsFinite(axes[2]) && IsFinite(rigid.getCenterOfMassPosition()) &&
         IsFinite(rigid.getLinearVelocity()) && IsFinite(rigid.getAngularVelocity());
}

// False for a point that is not finite.
bool InsideWorld(const btVector3& point) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::fabs(point[axis]) <= kWorldHalfSize)) return false;
  return true;
}

void Freeze(btRigidBody& rigid) {
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  rigid.forceActivationState(DISABLE_SIMULATION);
}

}  // namespace

bool KeepStateFinite(PhysicsBody& body) {
  btRigidBody& rigid = body.rigid;
  // A sleeping body is where it was noted or placed last. Any other may have moved: a
  // stopped body too, when contacts push it.
  if (rigid.getActivationState() == ISLAND_SLEEPING) return true;
  if (HasFiniteState(rigid)) {
    body.lastFinitePose = rigid.getCenterOfMassTransform();
    return true;
  }
  // Velocities first: a new pose also becomes the interpolation's, with the velocities.
  Freeze(rigid);
  rigid.setCenterOfMassTransform(body.lastFinitePose);
  return false;
}

bool IsHeldStopped(btRigidBody& rigid) {
  if (rigid.getActivationState() != DISABLE_SIMULATION && InsideWorld(rigid.getCenterOfMassPosition())) return false;
  Freeze(rigid);
  return true;
}

}  // namespace newton
