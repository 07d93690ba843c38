// What planning an update's substeps measures, and the tree it searches. Header-only, as
// substepping.h, which plans with it.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace newton {

inline btScalar SpinSpeed(const btRigidBody& body) {
  return body.getAngularVelocity().length() * body.getCollisionShape()->getAngularMotionDisc();
}

inline btVector3 Acceleration(const btRigidBody& body) { return body.getTotalForce() * body.getInvMass(); }

// How a body moves as the update starts, read once for all the plan's measures.
struct Motion {
  btVector3 velocity;
  btVector3 acceleration;
  btScalar spin;
};

inline Motion MotionOf(const btRigidBody& body) {
  return Motion{body.getLinearVelocity(), Acceleration(body), SpinSpeed(body)};
}

// The fastest any point of the body can move during a step.
inline btScalar ReachSpeed(const Motion& body, btScalar step) {
  return body.velocity.length() + body.acceleration.length() * step + body.spin;
}

// The fastest the nearest points of two bodies can close on each other during a step.
inline btScalar ClosingSpeed(const Motion& a, const Motion& b, btScalar step) {
  return (a.velocity - b.velocity).length() + (a.acceleration - b.acceleration).length() * step + a.spin + b.spin;
}

// A body fast enough to call for shorter substeps, and the bounds of all it could meet
// within the step.
struct FastBody {
  const btRigidBody* body;
  btDbvtVolume reach;
  Motion motion;
};

// Fast bodies [begin, end) of the plan's list: the box around their reaches, and around
// their centres, velocities and accelerations; and the ball around their velocities.
struct PlanNode {
  btDbvtVolume reach;
  btVector3 lowCentre, highCentre, lowVelocity, highVelocity, lowAcceleration, highAcceleration;
  btScalar fastestSpin;
  btVector3 velocityCentre;
  btScalar velocityRadius;
  int begin, end;
  int first, second;  // the halves, or -1 until a search first looks inside
};

// What planning keeps from update to update: once it has grown to the world's size,
// planning allocates nothing.
struct PlanSpace {
  std::vector<Motion> motions;  // of the world's moving bodies, in their order
  std::vector<FastBody> fast;
  std::vector<PlanNode> nodes;
  std::vector<int> pending;
  // Nodes and pairs the last plan looked at: what its work grew with.
  int64_t looks = 0;
};

// A node of at most this many bodies is not split: measuring them is cheaper.
constexpr int kPlanLeafBodies = 8;

inline PlanNode BoundPlanNode(const std::vector<FastBody>& fast, int begin, int end) {
  const FastBody& first = fast[begin];
  const btVector3 centre = first.reach.Center();
  const Motion& motion = first.motion;
  PlanNode node{.reach = first.reach,
                .lowCentre = centre,
                .highCentre = centre,
                .lowVelocity = motion.velocity,
                .highVelocity = motion.velocity,
                .lowAcceleration = motion.acceleration,
                .highAcceleration = motion.acceleration,
                .fastestSpin = motion.spin,
                .velocityCentre = motion.velocity,
                .velocityRadius = 0,
                .begin = begin,
                .end = end,
                .first = -1,
                .second = -1};
  for (int i = begin + 1; i < end; ++i) {
    const FastBody& b = fast[i];
    Merge(node.reach, b.reach, node.reach);
    node.lowCentre.setMin(b.reach.Center());
    node.highCentre.setMax(b.reach.Center());
    node.lowVelocity.setMin(b.motion.velocity);
    node.highVelocity.setMax(b.motion.velocity);
    node.lowAcceleration.setMin(b.motion.acceleration);
    node.highAcceleration.setMax(b.motion.acceleration);
    node.fastestSpin = std::max(node.fastestSpin, b.motion.spin);
  }
  node.velocityCentre = (node.lowVelocity + node.highVelocity) / 2;
  for (int i = begin; i < end; ++i)
    node.velocityRadius = std::max(node.velocityRadius, (fast[i].motion.velocity - node.velocityCentre).length());
  return node;
}

// Halves the node's bodies where they spread most: their centres measured against one
// scale, their velocities against the other.
inline void SplitPlanNode(PlanSpace& space, int index, btScalar spaceScale, btScalar velocityScale) {
  // A copy: the halves may move the nodes.
  const PlanNode node = space.nodes[index];
  const btVector3 spread = (node.highCentre - node.lowCentre) / spaceScale;
  const btVector3 motion = (node.highVelocity - node.lowVelocity) / velocityScale;
  const int spaceAxis = spread.maxAxis(), motionAxis = motion.maxAxis();
  const auto begin = space.fast.begin() + node.begin, end = space.fast.begin() + node.end;
  const int middle = node.begin + (node.end - node.begin) / 2;
  if (spread[spaceAxis] >= motion[motionAxis]) {
    std::nth_element(begin, space.fast.begin() + middle, end, [spaceAxis](const FastBody& a, const FastBody& b) {
      return a.reach.Mins()[spaceAxis] + a.reach.Maxs()[spaceAxis] <
             b.reach.Mins()[spaceAxis] + b.reach.Maxs()[spaceAxis];
    });
  } else {
    std::nth_element(begin, space.fast.begin() + middle, end, [motionAxis](const FastBody& a, const FastBody& b) {
      return a.motion.velocity[motionAxis] < b.motion.velocity[motionAxis];
    });
  }
  space.nodes.push_back(BoundPlanNode(space.fast, node.begin, middle));
  space.nodes.push_back(BoundPlanNode(space.fast, middle, node.end));
  space.nodes[index].first = static_cast<int>(space.nodes.size()) - 2;
  space.nodes[index].second = static_cast<int>(space.nodes.size()) - 1;
}

// Per component, the largest distance of a value from a box.
inline btVector3 FarthestOffset(const btVector3& value, const btVector3& low, const btVector3& high) {
  btVector3 offset;
  for (int i = 0; i < 3; ++i) offset[i] = std::max(std::fabs(value[i] - low[i]), std::fabs(value[i] - high[i]));
  return offset;
}

// No fast body of the node closes on the other body faster, as ClosingSpeed computes it.
// Each term is at least the pair's, and they are summed in the same order: rounding never
// makes a sum or product smaller when an operand grows. The velocities' term is the
// smaller of two: the farthest corner of the box around them, computed as the pair's is;
// and the distance to the ball around them, whose few parts in 1e16 of rounding the factor
// covers, and underflow of below 1e-160 the added term.
inline btScalar FastestClosingBound(const PlanNode& node, const Motion& other, btScalar step) {
  const btScalar boxed = FarthestOffset(other.velocity, node.lowVelocity, node.highVelocity).length();
  const btScalar balled =
      ((other.velocity - node.velocityCentre).length() + node.velocityRadius) * (1 + 1e-12) + 1e-150;
  return std::min(boxed, balled) +
         FarthestOffset(other.acceleration, node.lowAcceleration, node.highAcceleration).length() * step +
         node.fastestSpin + other.spin;
}

}  // namespace newton
