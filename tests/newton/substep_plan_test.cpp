// The substep plan, on Bullet worlds built directly: its search gives the count that a
// broadphase query around every fast body, measuring every body found, gives; and where
// bodies move nearly alike it takes a few looks per body, however many bodies each one's
// reach takes in.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "newton/solver_setup.h"
#include "newton/substepping.h"

namespace {

// How fast bodies move and close, read straight from the bodies.
btScalar SpinSpeed(const btRigidBody& body) {
  return body.getAngularVelocity().length() * body.getCollisionShape()->getAngularMotionDisc();
}

btVector3 Acceleration(const btRigidBody& body) { return body.getTotalForce() * body.getInvMass(); }

btScalar ReachSpeed(const btRigidBody& body, btScalar step) {
  return body.getLinearVelocity().length() + Acceleration(body).length() * step + SpinSpeed(body);
}

btScalar ClosingSpeed(const btRigidBody& a, const btRigidBody& b, btScalar step) {
  return (a.getLinearVelocity() - b.getLinearVelocity()).length() +
         (Acceleration(a) - Acceleration(b)).length() * step + SpinSpeed(a) + SpinSpeed(b);
}

// The plan as the broadphase's queries make it: around each body faster than half the
// coarse substeps allow, its bounds grown by its speed plus the fastest body's over the
// step; every body found counts by how fast it closes on the querying one.
class FastestFound : public btBroadphaseAabbCallback {
 public:
  FastestFound(const btRigidBody& body, btScalar step) : body_(body), step_(step) {}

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

int CountByQueries(btDiscreteDynamicsWorld& world, btScalar step) {
  const btAlignedObjectArray<btRigidBody*>& bodies = world.getNonStaticRigidBodies();
  btScalar fastest = 0;
  for (int i = 0; i < bodies.size(); ++i)
    if (bodies[i]->isActive()) fastest = std::max(fastest, ReachSpeed(*bodies[i], step));
  btScalar wanted = step * newton::kCoarseSubstepRate;
  const btScalar quickSpeed = wanted * newton::kLongestSubstepApproach / (2 * step);
  if (fastest > quickSpeed) {
    for (int i = 0; i < bodies.size(); ++i) {
      const btRigidBody& body = *bodies[i];
      if (!body.isActive()) continue;
      const btScalar speed = ReachSpeed(body, step);
      if (speed <= quickSpeed) continue;
      const btScalar reach = (speed + fastest) * step;
      btVector3 low, high;
      body.getAabb(low, high);
      FastestFound found(body, step);
      world.getBroadphase()->aabbTest(low - btVector3(reach, reach, reach), high + btVector3(reach, reach, reach),
                                      found);
      wanted = std::max(wanted, step * found.speed() / newton::kLongestSubstepApproach);
    }
  }
  return static_cast<int>(std::ceil(std::min(wanted, step * newton::kFinestSubstepRate)));
}

// Unit boxes set up as the library sets up its bodies; each keeps one force for good.
struct World {
  World() { newton::ConfigureWorld(dynamics); }

  btRigidBody& AddBox(const btVector3& position, btScalar mass) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &box);
    info.m_startWorldTransform.setOrigin(position);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *bodies.back();
    newton::ConfigureBody(body, newton::kDefaultElasticity);
    if (mass > 0) newton::SetMassProperties(body, mass, btVector3(mass, mass, mass));
    dynamics.addRigidBody(&body);
    forces.push_back(btVector3(0, 0, 0));
    return body;
  }

  void ApplyForces() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (!bodies[i]->isActive() || bodies[i]->isStaticObject()) continue;
      bodies[i]->clearForces();
      bodies[i]->applyCentralForce(forces[i]);
    }
  }

  btBoxShape box{btVector3(0.5, 0.5, 0.5)};
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btVector3> forces;
  newton::SubsteppedWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

// A cube of side^3 unit boxes, pitch 1.6 apart, every one at the given velocity.
void AddBlock(World& world, int side, const btVector3& corner, const btVector3& velocity) {
  for (int i = 0; i < side * side * side; ++i) {
    const btVector3 offset(i % side, i / side % side, i / (side * side));
    world.AddBox(corner + 1.6 * offset, 10).setLinearVelocity(velocity);
  }
}

btVector3 RandomVector(std::mt19937& generator, btScalar size) {
  std::uniform_real_distribution<btScalar> within(-size, size);
  const btScalar x = within(generator), y = within(generator), z = within(generator);
  return btVector3(x, y, z);
}

btVector3 RandomInBall(std::mt19937& generator, btScalar radius) {
  btVector3 v;
  do v = RandomVector(generator, radius);
  while (v.length() > radius);
  return v;
}

using SceneBuilder = void (*)(World& world, std::mt19937& generator);

struct PlanCase {
  const char* name;
  SceneBuilder build;
};

// Side by side at 50 m/s: each one's reach takes in the whole block, and nothing closes.
void BlockSideBySide(World& world, std::mt19937&) { AddBlock(world, 6, btVector3(0, 0, 0), btVector3(50, 0, 0)); }

// The same block, each box a little off the common velocity and spinning a little: some
// pairs close at a few metres per second.
void BlockJittered(World& world, std::mt19937& generator) {
  AddBlock(world, 6, btVector3(0, 0, 0), btVector3(50, 0, 0));
  for (auto& body : world.bodies) {
    body->setLinearVelocity(body->getLinearVelocity() + RandomVector(generator, 1.5));
    body->setAngularVelocity(RandomVector(generator, 1));
  }
}

// The same block, its velocities spread over a ball of radius 1.5 m/s and their spin
// over another: the bodies' velocities bound more tightly by a ball than by a box.
void BlockSpreadInABall(World& world, std::mt19937& generator) {
  AddBlock(world, 6, btVector3(0, 0, 0), btVector3(50, 0, 0));
  for (auto& body : world.bodies) {
    body->setLinearVelocity(body->getLinearVelocity() + RandomInBall(generator, 1.5));
    body->setAngularVelocity(RandomInBall(generator, 1));
  }
}

// Two blocks passing each other along x in neighbouring lanes, a floor beneath them.
void StreamsPassing(World& world, std::mt19937& generator) {
  std::uniform_real_distribution<btScalar> speed(2, 12);
  const btScalar v = speed(generator);
  AddBlock(world, 4, btVector3(-3, 1, 0), btVector3(v, 0, 0));
  AddBlock(world, 4, btVector3(3, 1, 0.8), btVector3(-v, 0, 0));
  world.AddBox(btVector3(0, -20, 0), 0);
}

// Boxes at every speed, spin and force, fixed boxes among them, some of the boxes asleep.
void Swarm(World& world, std::mt19937& generator) {
  std::uniform_real_distribution<btScalar> unit(0, 1);
  for (int i = 0; i < 150; ++i) {
    const btVector3 position(i % 6 * 1.7, i / 6 % 5 * 1.7, i / 30 * 1.7);
    if (unit(generator) < 0.1) {
      world.AddBox(position, 0);
      continue;
    }
    btRigidBody& body = world.AddBox(position, 10);
    const btScalar scale = std::pow(10.0, 1.5 * unit(generator) - 1);  // 0.1 to 3
    body.setLinearVelocity(RandomVector(generator, 3 * scale));
    body.setAngularVelocity(RandomVector(generator, scale));
    world.forces.back() = RandomVector(generator, 100 * scale);
    if (unit(generator) < 0.1) body.setActivationState(ISLAND_SLEEPING);
  }
}

// Columns falling onto a floor: long substeps while they fall apart, short ones as they
// land, long ones again as they come to rest.
void ColumnsLanding(World& world, std::mt19937& generator) {
  world.AddBox(btVector3(0, -0.5, 0), 0);
  std::uniform_real_distribution<btScalar> jitter(-0.3, 0.3);
  for (int i = 0; i < 60; ++i) {
    world.AddBox(btVector3(i % 4 * 1.2 + jitter(generator), 1 + i / 4 * 1.3, jitter(generator)), 10);
    world.forces.back() = btVector3(0, -100, 0);
  }
}

class PlanMatchesQueries : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanMatchesQueries, ForEveryStepAtEveryUpdate) {
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    std::mt19937 generator(seed);
    World world;
    GetParam().build(world, generator);
    for (int update = 0; update < 30; ++update) {
      world.ApplyForces();
      for (const btScalar step : {0.005, 1.0 / 70, 0.1, 0.25})
        ASSERT_EQ(newton::SubstepCount(world.dynamics, step), CountByQueries(world.dynamics, step))
            << "seed " << seed << ", update " << update << ", step " << step;
      newton::AdvanceWorld(world.dynamics, 1.0 / 30, [&world] { world.ApplyForces(); });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlanMatchesQueries,
                         testing::Values(PlanCase{"block_side_by_side", BlockSideBySide},
                                         PlanCase{"block_jittered", BlockJittered},
                                         PlanCase{"block_spread_in_a_ball", BlockSpreadInABall},
                                         PlanCase{"streams_passing", StreamsPassing}, PlanCase{"swarm", Swarm},
                                         PlanCase{"columns_landing", ColumnsLanding}),
                         [](const testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// A wider block: 4096 boxes, each one's reach taking in all the others. Measuring every
// pair within reach would take some sixteen million looks.
constexpr int kWideBlock = 16;

void WideBlockSideBySide(World& world, std::mt19937&) {
  AddBlock(world, kWideBlock, btVector3(0, 0, 0), btVector3(50, 0, 0));
}

void WideBlockSpreadInABall(World& world, std::mt19937& generator) {
  AddBlock(world, kWideBlock, btVector3(0, 0, 0), btVector3(50, 0, 0));
  for (auto& body : world.bodies) body->setLinearVelocity(body->getLinearVelocity() + RandomInBall(generator, 1));
}

struct WorkCase {
  const char* name;
  SceneBuilder build;
  bool closing;  // whether some pairs close fast enough to call for shorter substeps
  int64_t looksPerBody;
};

class PlanWork : public testing::TestWithParam<WorkCase> {};

TEST_P(PlanWork, LooksAtAFewNodesOrPairsPerBody) {
  std::mt19937 generator(1);
  World world;
  GetParam().build(world, generator);
  const btScalar step = 0.25;
  const int count = newton::SubstepCount(world.dynamics, step);
  if (GetParam().closing)
    EXPECT_GT(count, step * newton::kCoarseSubstepRate);
  else
    EXPECT_EQ(count, step * newton::kCoarseSubstepRate);
  EXPECT_LE(world.dynamics.planSpace.looks, GetParam().looksPerBody * static_cast<int64_t>(world.bodies.size()));
}

INSTANTIATE_TEST_SUITE_P(Blocks, PlanWork,
                         testing::Values(WorkCase{"side_by_side", WideBlockSideBySide, false, 2},
                                         WorkCase{"spread_in_a_ball", WideBlockSpreadInABall, true, 4}),
                         [](const testing::TestParamInfo<WorkCase>& info) { return info.param.name; });

}  // namespace
