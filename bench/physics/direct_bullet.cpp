/*
 * Builds a scene as Bullet rigid bodies and steps it, taking solver settings, margins and substep
 * planning from the newton helpers. A DirectWorld owns everything it simulates, from creation
 * until DestroyDirectWorld. Gravity enters only through StepDirectWorld; planning and substepping
 * separately apply no force.
 */
#include "bench/physics/direct_bullet.h"

#include <memory>
#include <vector>

#include "newton/solver_setup.h"
#include "newton/substepping.h"

namespace {
constexpr btScalar kGravity = 10;
}

struct DirectWorld {
  btDefaultCollisionConfiguration collisionConfiguration;
  btCollisionDispatcher dispatcher{&collisionConfiguration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared before the bodies, so destroyed after them: each body points to its shape without
  // owning it.
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // Last, so it goes first and lets go of the bodies while they exist.
  newton::SubsteppedWorld dynamics{&dispatcher, &broadphase, &solver, &collisionConfiguration};
};

namespace {

void ApplyGravity(btDiscreteDynamicsWorld& dynamics) {
  btAlignedObjectArray<btRigidBody*>& bodies = dynamics.getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    if (!body->isActive()) continue;
    // Clearing first keeps the force from adding up over substeps; mass 10 gets -100 each time, an
    // acceleration of 10 downwards whatever the mass.
    body->clearForces();
    body->applyCentralForce(btVector3(0, -kGravity * body->getMass(), 0));
  }
}

}  // namespace

DirectWorld* CreateDirectWorld(const SceneSpec& scene) {
  auto world = std::make_unique<DirectWorld>();
  newton::ConfigureWorld(world->dynamics);
  for (const BoxSpec& box : scene.boxes) {
    const btVector3 halfExtents(box.edges[0] / 2, box.edges[1] / 2, box.edges[2] / 2);
    auto shape = std::make_unique<btBoxShape>(halfExtents);
    newton::FitBoxMargin(*shape, halfExtents);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_startWorldTransform.setOrigin(btVector3(box.position[0], box.position[1], box.position[2]));
    auto body = std::make_unique<btRigidBody>(info);
    newton::ConfigureBody(*body, scene.elasticity);
    // Must come before addRigidBody: Bullet sorts bodies into static and moving as they are added,
    // and one still at mass 0 would miss the list ApplyGravity walks.
    if (box.mass > 0) newton::SetMassProperties(*body, box.mass, btVector3(box.inertia, box.inertia, box.inertia));
    world->dynamics.addRigidBody(body.get());
    world->shapes.push_back(std::move(shape));
    world->bodies.push_back(std::move(body));
  }
  return world.release();
}

void StepDirectWorld(DirectWorld* world, PhysicsReal timestep) {
  newton::SubsteppedWorld& dynamics = world->dynamics;
  newton::AdvanceWorld(dynamics, timestep, [&dynamics] { ApplyGravity(dynamics); });
}

void DestroyDirectWorld(DirectWorld* world) { delete world; }

void SetDirectVelocity(DirectWorld* world, const PhysicsReal velocity[3]) {
  for (const std::unique_ptr<btRigidBody>& body : world->bodies)
    if (!body->isStaticObject()) body->setLinearVelocity(btVector3(velocity[0], velocity[1], velocity[2]));
}

int32_t PlanDirectUpdate(DirectWorld* world, PhysicsReal timestep) {
  // The caller divides timestep by this count to get the substep: 0.25 s in 30 parts is 1/120 s.
  return newton::SubstepCount(world->dynamics, timestep);
}

void SubstepDirectWorld(DirectWorld* world, PhysicsReal substep, int32_t count) {
  for (int32_t i = 0; i < count; ++i) world->dynamics.Substep(substep);
}
