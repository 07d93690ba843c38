// World lifetime, stepping and body iteration.
#include <algorithm>
#include <cmath>

#include "newton/handles.h"
#include "newton/solver_setup.h"
#include "newton/stopping.h"
#include "newton/substepping.h"

namespace {

// Shorter steps do nothing. No frame is this short, and the solver divides by the
// substep: at 1e-300 s its corrections overflow.
constexpr PhysicsReal kShortestUpdate = 1e-9;

void AddNewBodiesToSolver(PhysicsWorld& world) {
  for (; world.bodiesInSolver < world.bodies.size(); ++world.bodiesInSolver) {
    PhysicsBody& body = *world.bodies[world.bodiesInSolver];
    world.dynamics.addRigidBody(&body.rigid);
    body.inSolver = true;
  }
}

// Runs before each substep: bodies that must stop do (stopping.h), each awake body's
// force is the one its callback sets now, and a force set outside the callbacks is gone.
void ApplyForces(PhysicsWorld& world) {
  // By index, and only bodies already in the solver: a callback may create bodies.
  const size_t count = world.bodiesInSolver;
  for (size_t i = 0; i < count; ++i) {
    PhysicsBody& body = *world.bodies[i];
    btRigidBody& rigid = body.rigid;
    if (rigid.isStaticObject()) continue;
    if (!newton::KeepStateFinite(body) || newton::IsHeldStopped(rigid)) continue;
    if (!rigid.isActive()) continue;
    rigid.clearForces();
    if (body.forceCallback) body.forceCallback(&body);
  }
}

// After the last substep, so that no update leaves a state that is not finite behind.
void KeepStatesFinite(PhysicsWorld& world) {
  for (size_t i = 0; i < world.bodiesInSolver; ++i) {
    PhysicsBody& body = *world.bodies[i];
    if (!body.rigid.isStaticObject()) newton::KeepStateFinite(body);
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld() : elasticity(newton::kDefaultElasticity) { newton::ConfigureWorld(dynamics); }

// Every contact pair goes in one pass before the bodies leave. Left to Bullet, each body's
// removal scans all the pairs, which is quadratic once bodies touch.
PhysicsWorld::~PhysicsWorld() {
  struct DropEveryPair : btOverlapCallback {
    bool processOverlap(btBroadphasePair&) override { return true; }
  } dropEveryPair;
  broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&dropEveryPair, &dispatcher);
}

extern "C" {

PhysicsWorld* NewtonCreate(NewtonAllocMemory, NewtonFreeMemory) { return new PhysicsWorld(); }

void NewtonDestroy(PhysicsWorld* world) {
  if (!world || world->callbackDepth > 0) return;
  delete world;
}

void NewtonUpdate(PhysicsWorld* world, PhysicsReal timestep) {
  if (!world || world->callbackDepth > 0 || !std::isfinite(timestep) || !(timestep >= kShortestUpdate)) return;
  CallbackScope scope(*world);
  AddNewBodiesToSolver(*world);
  newton::AdvanceWorld(world->dynamics, timestep, [world] { ApplyForces(*world); });
  KeepStatesFinite(*world);
}

void NewtonWorldForEachBodyDo(const PhysicsWorld* world, NewtonBodyIterator callback) {
  if (!world || !callback) return;
  CallbackScope scope(*world);
  // Up to the count at the start: a callback may create bodies.
  const size_t count = world->bodies.size();
  for (size_t i = 0; i < count; ++i) callback(world->bodies[i].get());
}

}  // extern "C"
