// The solver settings every world and body of the library gets. Header-only so that a
// program driving Bullet directly (the benchmarks) can reproduce them exactly.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace newton {

// A moving body whose centre leaves this cube about the origin stops where it is: its half
// edge, in metres.
constexpr btScalar kWorldHalfSize = 100;

// The friction coefficient of every contact. Above 1, it keeps cubes tumbling off a pile
// from sliding on over the floor's edge.
constexpr btScalar kContactFriction = 1.5;
// The coefficient of restitution (speed after an impact over speed before) that elasticity 1
// maps to: taken literally, 1 would return every cube to the height it fell from and scatter
// the pile.
constexpr btScalar kRestitutionAtFullElasticity = 0.5;
// Impacts slower than this, in m/s, never bounce: a landing from a fall bounces, while the
// knocks of cubes tumbling over one another do not, so a pile comes to rest.
constexpr btScalar kRestitutionThreshold = 2;
// The share of its linear velocity a moving body loses per second.
constexpr btScalar kLinearDamping = 0.1;
// The share of its angular velocity a moving body loses per second. Strong on purpose:
// bodies with a large inertia for their size roll a long way otherwise.
constexpr btScalar kAngularDamping = 0.95;
// The elasticity, from 0 to 1, of the default material pair until a caller sets its own.
constexpr btScalar kDefaultElasticity = 0.4;
// A body goes to sleep once it has been slower than both of these, in m/s and rad/s, for
// kSleepDelay seconds. Set here, not left to Bullet's defaults, so that no other Bullet
// changes when the pile comes to rest.
constexpr btScalar kSleepLinearSpeed = 0.8;
constexpr btScalar kSleepAngularSpeed = 1;
constexpr btScalar kSleepDelay = 2;

inline btScalar ContactRestitution(btScalar elasticity) { return kRestitutionAtFullElasticity * elasticity; }

inline void ConfigureWorld(btDiscreteDynamicsWorld& world) {
  // Every force comes from the bodies' callbacks.
  world.setGravity(btVector3(0, 0, 0));
  btContactSolverInfo& solver = world.getSolverInfo();
  solver.m_restitutionVelocityThreshold = kRestitutionThreshold;
  // Every overlap is undone by moving the bodies apart, however shallow it is. Undone
  // through their velocities instead, one centimetre in a short substep makes a bounce of
  // metres per second, even where nothing should bounce at all.
  solver.m_splitImpulsePenetrationThreshold = 0;
  // Substeps are short enough that nothing moves far in one (substepping.h): bounds need
  // not be swept ahead of each body.
  world.getDispatchInfo().m_useContinuous = false;
  // Bullet keeps the delay in one variable for the whole process.
  gDeactivationTime = kSleepDelay;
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
  body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

// Mass and principal inertia, used as given. The gyroscopic term vanishes when the three
// inertia values are equal (every cube of the demo), and costs a good share of each
// substep, so it is only computed where it acts.
inline void SetMassProperties(btRigidBody& body, btScalar mass, const btVector3& inertia) {
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  const bool isotropic = inertia.x() == inertia.y() && inertia.y() == inertia.z();
  const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body.setFlags(isotropic ? body.getFlags() & ~gyroscopic : body.getFlags() | gyroscopic);
}

// Bullet keeps the margin inside the box; a margin wider than the box would turn its
// inner dimensions negative.
inline void FitBoxMargin(btBoxShape& box, const btVector3& halfExtents) {
  const btScalar smallest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
  box.setMargin(std::min(box.getMargin(), smallest / 2));
}

}  // namespace newton
