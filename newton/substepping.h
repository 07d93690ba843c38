// How one update is split into substeps. Header-only, like the solver settings, so that a
// program driving Bullet directly (the benchmarks) steps exactly as the library does.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "newton/substep_limits.h"

namespace newton {

// Bullet's world, stepped one substep at a time. stepSimulation would also walk every
// body three more times per substep for motion states, kinematic bodies and world
// gravity, none of which the library has.
class SubsteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void Substep(btScalar length) { internalSingleStepSimulation(length); }
};

inline btScalar SpinSpeed(const btRigidBody& body) {
  return body.getAngularVelocity().length() * body.getCollisionShape()->getAngularMotionDisc();
}

inline btVector3 Acceleration(const btRigidBody& body) { return body.getTotalForce() * body.getInvMass(); }

// The fastest any point of the body can move during a step.
inline btScalar ReachSpeed(const btRigidBody& body, btScalar step) {
  return body.getLinearVelocity().length() + Acceleration(body).length() * step + SpinSpeed(body);
}

// The fastest the nearest points of two bodies can close on each other during a step.
inline btScalar ClosingSpeed(const btRigidBody& a, const btRigidBody& b, btScalar step) {
  return (a.getLinearVelocity() - b.getLinearVelocity()).length() +
         (Acceleration(a) - Acceleration(b)).length() * step + SpinSpeed(a) + SpinSpeed(b);
}

// The fastest closing speed between one body and the bodies a broadphase query finds.
class FastestClosing : public btBroadphaseAabbCallback {
 public:
  FastestClosing(const btRigidBody& body, btScalar step) : body_(body), step_(step) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const btRigidBody* other = btRigidBody::upcast(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (other && other != &body_) speed_ = std::max(speed_, ClosingSpeed(body_, *other, step_));
    return true;
  }

  btScalar speed() const { return speed_; }

 private:
  const btRigidBody& body_;
  btScalar step_;
  btScalar speed_ = 0;
};

// The fewest equal substeps that keep within the limits above. Bodies falling side by
// side, or far from everything, do not call for short substeps; two that may meet within
// the step do, by how fast they close.
inline int SubstepCount(btDiscreteDynamicsWorld& world, btScalar step) {
  const btAlignedObjectArray<btRigidBody*>& bodies = world.getNonStaticRigidBodies();
  btScalar fastest = 0;
  for (int i = 0; i < bodies.size(); ++i)
    if (bodies[i]->isActive()) fastest = std::max(fastest, ReachSpeed(*bodies[i], step));
  btScalar wanted = step * kCoarseSubstepRate;
  // A pair closes no faster than the sum of its two speeds: only bodies faster than half
  // the coarse substeps allow can call for shorter ones.
  const btScalar quickSpeed = wanted * kLongestSubstepApproach / (2 * step);
  if (fastest > quickSpeed) {
    for (int i = 0; i < bodies.size(); ++i) {
      const btRigidBody& body = *bodies[i];
      if (!body.isActive()) continue;
      const btScalar speed = ReachSpeed(body, step);
      if (speed <= quickSpeed) continue;
      // Anything this body could meet within the step: it and the other close the gap
      // at most at its speed plus the fastest body's.
      const btScalar reach = (speed + fastest) * step;
      btVector3 low, high;
      body.getAabb(low, high);
      FastestClosing closing(body, step);
      world.getBroadphase()->aabbTest(low - btVector3(reach, reach, reach), high + btVector3(reach, reach, reach),
                                      closing);
      wanted = std::max(wanted, step * closing.speed() / kLongestSubstepApproach);
    }
  }
  return static_cast<int>(std::ceil(std::min(wanted, step * kFinestSubstepRate)));
}

// Advances the world by exactly step seconds (at most kLongestUpdate), carrying nothing
// over to the next update, so each picture shows the time its frame stands for.
// applyForces runs before every substep and sets the force of each awake body for it;
// the first substep's forces also count in the plan.
template <class ApplyForces>
void AdvanceWorld(SubsteppedWorld& world, btScalar step, ApplyForces applyForces) {
  step = std::min(step, kLongestUpdate);
  applyForces();
  const int count = SubstepCount(world, step);
  const btScalar substep = step / count;
  for (int i = 0; i < count; ++i) {
    if (i > 0) applyForces();
    world.Substep(substep);
  }
  // A body that fell asleep keeps no force for when something wakes it.
  world.clearForces();
}

}  // namespace newton
