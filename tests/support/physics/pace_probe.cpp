/*
 * Launches a cube with one pushed update and then measures how it coasts. The force and the
 * counter are shared by all launched cubes, and the callback counts only while the force is zero.
 * Launching another cube therefore pushes earlier ones in the same world again and restarts the
 * count.
 */
#include "tests/support/physics/pace_probe.h"

#include <algorithm>
#include <utility>

#include "tests/support/physics/body_probe.h"

namespace {

constexpr PhysicsReal kMass = 10;
constexpr PhysicsReal kLaunchTime = 0.1;

PhysicsReal launchForce = 0;
int32_t coastingCalls = 0;

void PushThenCoast(PhysicsBody* body) {
  if (launchForce == 0) ++coastingCalls;
  const PhysicsReal force[3] = {launchForce, 0, 0};
  NewtonBodySetForce(body, force);
}

}  // namespace

PhysicsBody* LaunchCube(PhysicsWorld* world, PhysicsReal launchSpeed) {
  PhysicsShape* shape = NewtonCreateBox(world, 1, 1, 1, nullptr);
  PhysicsBody* cube = NewtonCreateBody(world, shape);
  NewtonReleaseCollision(world, shape);
  NewtonBodySetMassMatrix(cube, kMass, kMass, kMass, kMass);
  NewtonBodySetForceAndTorqueCallback(cube, PushThenCoast);
  // Force is mass times speed over time: for 5 m/s, 10 * 5 / 0.1 = 500.
  launchForce = kMass * launchSpeed / kLaunchTime;
  NewtonUpdate(world, kLaunchTime);
  launchForce = 0;
  coastingCalls = 0;
  return cube;
}

int32_t TakeCoastingCalls() { return std::exchange(coastingCalls, 0); }

PhysicsReal WorstPaceRatio(const std::vector<PhysicsReal>& steps, int32_t updates) {
  PhysicsWorld* world = NewtonCreate(nullptr, nullptr);
  PhysicsBody* cube = LaunchCube(world, 5);
  PhysicsReal worst = 1;
  PhysicsReal lastRate = 0;
  Vec3 last = Centre(CaptureBody(cube));
  for (int32_t i = 0; i < updates; ++i) {
    // The steps are reused in a cycle, so the list must not be empty.
    const PhysicsReal step = steps[i % steps.size()];
    NewtonUpdate(world, step);
    const Vec3 now = Centre(CaptureBody(cube));
    const PhysicsReal rate = Length(now - last) / step;
    // The first update has none before it, and its lastRate of 0 would make the ratio 0. Later,
    // rates of 4 and 5 give 0.8.
    if (i > 0) worst = std::min(worst, std::min(rate, lastRate) / std::max(rate, lastRate));
    last = now;
    lastRate = rate;
  }
  NewtonDestroy(world);
  return worst;
}
