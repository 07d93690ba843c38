// A physics library that only records: every call goes to the shared call log, with handles
// named shape1, body1, ... in the order they were made.
#pragma once

#include <vector>

#include "physics/physics_api.h"

namespace fake_physics {

void Reset();
// The faces NewtonBodyForEachPolygonDo hands over for the n-th body made (from 1); each face
// is its packed vertex coordinates.
void SetFaces(int body, std::vector<std::vector<PhysicsReal>> faces);
// The force-and-torque callback set on the n-th body.
NewtonApplyForceAndTorque CallbackOf(int body);
PhysicsBody* Body(int body);
int BodyCount();

}  // namespace fake_physics
