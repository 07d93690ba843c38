// The solver settings every world and body of the library gets. Header-only so that a
// program driving Bullet directly (the benchmarks) can reproduce them exactly.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace newton {

// A cube falling 20 m moves about 0.18 m per substep at 1/120 s: the box-box test still
// resolves it out of the 0.1-thick floor, where one 0.1 s step would carry it through.
constexpr btScalar kSubstep = btScalar(1) / btScalar(120);
// 0.25 s per update: a 0.1 s frame (12 substeps plus a carried remainder) always runs in
// full, and a stall of the caller costs a bounded amount of work.
constexpr int kMaxSubstepsPerUpdate = 30;

// A moving body whose centre leaves this cube about the origin stops where it is.
constexpr btScalar kWorldHalfSize = 100;

constexpr btScalar kContactFriction = 0.9;
// Elasticity 1 maps to this restitution: taken literally, 1 would return every cube to
// the height it fell from and scatter the pile.
constexpr btScalar kRestitutionAtFullElasticity = 0.3;
// Impacts slower than this (m/s) never bounce, so resting contacts do not jitter.
constexpr btScalar kRestitutionThreshold = 1;
constexpr btScalar kLinearDamping = 0.1;
// Strong on purpose: bodies with a large inertia for their size roll a long way otherwise.
constexpr btScalar kAngularDamping = 0.9;
constexpr btScalar kDefaultElasticity = 0.4;

inline btScalar ContactRestitution(btScalar elasticity) { return kRestitutionAtFullElasticity * elasticity; }

inline void ConfigureWorld(btDiscreteDynamicsWorld& world) {
  // Every force comes from the bodies' callbacks.
  world.setGravity(btVector3(0, 0, 0));
  world.getSolverInfo().m_restitutionVelocityThreshold = kRestitutionThreshold;
}

// Bullet's default combiners multiply the two bodies' coefficients, so each body carries
// the square root of the value a contact should get.
inline void SetBodyElasticity(btRigidBody& body, btScalar elasticity) {
  body.setRestitution(std::sqrt(ContactRestitution(elasticity)));
}

inline void ConfigureBody(btRigidBody& body, btScalar elasticity) {
  body.setFriction(std::sqrt(kContactFriction));
  SetBodyElasticity(body, elasticity);
  body.setDamping(kLinearDamping, kAngularDamping);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

// Bullet keeps the margin inside the box; a margin wider than the box would turn its
// inner dimensions negative.
inline void FitBoxMargin(btBoxShape& box, const btVector3& halfExtents) {
  const btScalar smallest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
  box.setMargin(std::min(box.getMargin(), smallest / 2));
}

}  // namespace newton
