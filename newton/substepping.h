// How one update is split into substeps. Header-only, like the solver settings, so that a
// program driving Bullet directly (the benchmarks) steps exactly as the library does.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "newton/substep_limits.h"
#include "newton/substep_plan.h"

namespace newton {

// Bullet's world, stepped one substep at a time. stepSimulation would also walk every
// body three more times per substep for motion states, kinematic bodies and world
// gravity, none of which the library has. The plan reads its broadphase's own bounds.
class SubsteppedWorld : public btDiscreteDynamicsWorld {
 public:
  SubsteppedWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}
  void Substep(btScalar length) { internalSingleStepSimulation(length); }

  PlanSpace planSpace;
};

// The fewest equal substeps that keep within the limits above. Bodies falling side by
// side, or far from everything, do not call for short substeps; two that may meet within
// the step do, by how fast they close.
//
// A body faster than half what the coarse substeps allow may meet whatever lies within
// its reach: as far as it and the fastest body together move in the step, around the body,
// tested against the bounds the broadphase holds. Each body it may meet calls for substeps
// by how fast it closes on it. The fast bodies go into a tree, split where a search needs
// it; each body of the broadphase passes over the nodes it is out of reach of, and those
// that cannot call for more substeps than some pair already does. So bodies moving alike
// cost one look together, however many of them a reach takes in.
inline int SubstepCount(SubsteppedWorld& world, btScalar step) {
  const btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
  PlanSpace& space = world.planSpace;
  space.looks = 0;
  space.motions.clear();
  btScalar fastest = 0;
  for (int i = 0; i < moving.size(); ++i) {
    space.motions.push_back(MotionOf(*moving[i]));
    if (moving[i]->isActive()) fastest = std::max(fastest, ReachSpeed(space.motions.back(), step));
  }
  const auto countFor = [step](btScalar closing) {
    const btScalar wanted = std::max(step * kCoarseSubstepRate, step * closing / kLongestSubstepApproach);
    return static_cast<int>(std::ceil(std::min(wanted, step * kFinestSubstepRate)));
  };
  int count = countFor(0);
  const int finest = countFor(INFINITY);
  // A pair closes no faster than the sum of its two speeds: only bodies faster than half
  // the coarse substeps allow (in m/s, whatever the step) can call for shorter ones.
  const btScalar quickSpeed = kCoarseSubstepRate * kLongestSubstepApproach / 2;
  if (!(fastest > quickSpeed)) return count;

  space.fast.clear();
  for (int i = 0; i < moving.size(); ++i) {
    const btRigidBody& body = *moving[i];
    const btScalar speed = ReachSpeed(space.motions[i], step);
    if (!body.isActive() || speed <= quickSpeed) continue;
    // It and the other close the gap at most at its speed plus the fastest body's.
    const btScalar reach = (speed + fastest) * step;
    btVector3 low, high;
    body.getAabb(low, high);
    const btDbvtVolume within =
        btDbvtVolume::FromMM(low - btVector3(reach, reach, reach), high + btVector3(reach, reach, reach));
    space.fast.push_back(FastBody{&body, within, space.motions[i]});
  }
  space.nodes.assign(1, BoundPlanNode(space.fast, 0, static_cast<int>(space.fast.size())));
  // Split in space, a node's halves fall out of a reach only where they spread far wider
  // than it; split in velocity, they fall below what some pair calls for once they are
  // narrower than what the coarse substeps allow.
  const btScalar spaceScale = 16 * fastest * step;
  const btScalar velocityScale = kCoarseSubstepRate * kLongestSubstepApproach;

  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* other = btRigidBody::upcast(objects[i]);
    const auto* proxy = static_cast<const btDbvtProxy*>(objects[i]->getBroadphaseHandle());
    if (!other || !proxy || !Intersect(space.nodes[0].reach, proxy->leaf->volume)) continue;
    const btDbvtVolume& bounds = proxy->leaf->volume;
    const Motion motion = MotionOf(*other);
    space.pending.assign(1, 0);
    while (!space.pending.empty()) {
      const int index = space.pending.back();
      space.pending.pop_back();
      ++space.looks;
      if (!Intersect(space.nodes[index].reach, bounds) ||
          countFor(FastestClosingBound(space.nodes[index], motion, step)) <= count)
        continue;
      if (space.nodes[index].end - space.nodes[index].begin > kPlanLeafBodies) {
        if (space.nodes[index].first < 0) SplitPlanNode(space, index, spaceScale, velocityScale);
        space.pending.push_back(space.nodes[index].first);
        space.pending.push_back(space.nodes[index].second);
        continue;
      }
      for (int j = space.nodes[index].begin; j < space.nodes[index].end; ++j) {
        const FastBody& fast = space.fast[j];
        if (fast.body == other || !Intersect(fast.reach, bounds)) continue;
        ++space.looks;
        count = std::max(count, countFor(ClosingSpeed(fast.motion, motion, step)));
        if (count == finest) return count;
      }
    }
  }
  return count;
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
