#include "bench/physics/direct_bullet.h"

#include <memory>
#include <vector>

#include "platform/newton/solver_setup.h"

namespace {
constexpr btScalar kGravity = 10;
}

struct DirectWorld {
  btDefaultCollisionConfiguration collisionConfiguration;
  btCollisionDispatcher dispatcher{&collisionConfiguration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // Last, so it goes first and lets go of the bodies while they exist.
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &collisionConfiguration};
};

namespace {

void ApplyGravityBeforeSubstep(btDynamicsWorld* dynamics, btScalar) {
  btAlignedObjectArray<btRigidBody*>& bodies = static_cast<btDiscreteDynamicsWorld*>(dynamics)->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    if (!body->isActive()) continue;
    body->clearForces();
    body->applyCentralForce(btVector3(0, -kGravity * body->getMass(), 0));
  }
}

}  // namespace

DirectWorld* CreateDirectWorld(const SceneSpec& scene) {
  auto world = std::make_unique<DirectWorld>();
  newton::ConfigureWorld(world->dynamics);
  world->dynamics.setInternalTickCallback(ApplyGravityBeforeSubstep, nullptr, true);
  for (const BoxSpec& box : scene.boxes) {
    const btVector3 halfExtents(box.edges[0] / 2, box.edges[1] / 2, box.edges[2] / 2);
    auto shape = std::make_unique<btBoxShape>(halfExtents);
    newton::FitBoxMargin(*shape, halfExtents);
    btRigidBody::btRigidBodyConstructionInfo info(box.mass, nullptr, shape.get(),
                                                  btVector3(box.inertia, box.inertia, box.inertia));
    info.m_startWorldTransform.setOrigin(btVector3(box.position[0], box.position[1], box.position[2]));
    auto body = std::make_unique<btRigidBody>(info);
    newton::ConfigureBody(*body, scene.elasticity);
    world->dynamics.addRigidBody(body.get());
    world->shapes.push_back(std::move(shape));
    world->bodies.push_back(std::move(body));
  }
  return world.release();
}

void StepDirectWorld(DirectWorld* world, PhysicsReal timestep) {
  world->dynamics.stepSimulation(timestep, newton::kMaxSubstepsPerUpdate, newton::kSubstep);
}

void DestroyDirectWorld(DirectWorld* world) { delete world; }
