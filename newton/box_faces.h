// A box's six faces at a pose, in world coordinates.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "physics/physics_api.h"

namespace newton {

constexpr int kBoxFaceCount = 6;
constexpr int kBoxFaceVertexCount = 4;

using BoxFaces = PhysicsReal[kBoxFaceCount][kBoxFaceVertexCount][3];

// Each face's vertices run counter-clockwise seen from outside the box.
void ComputeBoxFaces(const btTransform& pose, const btVector3& halfExtents, BoxFaces faces);

}  // namespace newton
