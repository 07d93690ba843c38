// Where a moving body stops: at its last finite pose, should its state stop being finite,
// and wherever it leaves the world. A stopped body keeps its place, is still visited and
// drawn, and moves again only once it is placed.
#pragma once

#include "newton/handles.h"

namespace newton {

// Notes a moving body's pose while its pose and velocities are finite. Once they are not,
// puts the body back at the last pose it noted, stops it there and returns false.
bool KeepStateFinite(PhysicsBody& body);

// Stops a body outside the world, and keeps a stopped body stopped whatever its contacts
// did to its velocity. True when the body is held stopped (it then takes no force).
bool IsHeldStopped(btRigidBody& rigid);

}  // namespace newton
