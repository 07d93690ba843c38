// What the interface's opaque handles are inside the library.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "newton/substepping.h"
#include "physics/physics_api.h"

namespace newton {

// What a shape handle names. The handle is not its address: see shape.cpp.
struct Shape {
  explicit Shape(const btVector3& extents) : box(extents), halfExtents(extents) {}

  btBoxShape box;
  // The true half extents: Bullet's box moves its faces inward by the collision margin.
  btVector3 halfExtents;
  bool heldByCaller = true;
  int32_t bodyReferences = 0;
};

}  // namespace newton

struct PhysicsBody {
  PhysicsBody(PhysicsWorld* owner, newton::Shape* bodyShape)
      : world(owner),
        shape(bodyShape),
        rigid(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &bodyShape->box)) {}

  PhysicsWorld* world;
  newton::Shape* shape;
  btRigidBody rigid;
  NewtonApplyForceAndTorque forceCallback = nullptr;
  bool inSolver = false;
  // As the caller gave them: Bullet keeps only their inverses.
  PhysicsReal mass = 0;
  PhysicsReal inertia[3] = {0, 0, 0};
  // Where the body goes back to should its state stop being finite (stopping.h).
  btTransform lastFinitePose = btTransform::getIdentity();
};

struct PhysicsWorld {
  PhysicsWorld();
  ~PhysicsWorld();

  // Destruction runs bottom-up: the Bullet world lets go of the bodies while they and
  // the dispatcher still exist, then the bodies go, then their shapes.
  btDefaultCollisionConfiguration collisionConfiguration;
  btCollisionDispatcher dispatcher{&collisionConfiguration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // By handle: a released handle is never found again, nor given out again.
  std::unordered_map<const PhysicsShape*, std::unique_ptr<newton::Shape>> liveShapes;
  // Creation order: the order of every iteration and of the force callbacks.
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // bodies[0, bodiesInSolver) are in Bullet's world. The rest join at the next update,
  // with the mass and pose they have by then: entering at the identity, every new body
  // would overlap all the others there, and Bullet pairs overlapping bodies on entry.
  size_t bodiesInSolver = 0;
  newton::SubsteppedWorld dynamics{&dispatcher, &broadphase, &solver, &collisionConfiguration};

  PhysicsReal elasticity;
  // Open calls that run callers' callbacks: from inside them the world is neither
  // updated nor destroyed.
  mutable int32_t callbackDepth = 0;
};

namespace newton {

// The live shape a handle names in this world, or null.
inline Shape* FindShape(const PhysicsWorld& world, const PhysicsShape* handle) {
  const auto found = world.liveShapes.find(handle);
  return found == world.liveShapes.end() ? nullptr : found->second.get();
}

}  // namespace newton

// Marks the world busy for the lifetime of a call that runs callers' callbacks.
class CallbackScope {
 public:
  explicit CallbackScope(const PhysicsWorld& world) : world_(world) { ++world_.callbackDepth; }
  ~CallbackScope() { --world_.callbackDepth; }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

 private:
  const PhysicsWorld& world_;
};
