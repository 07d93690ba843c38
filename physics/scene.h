// The demo's scene: a static floor slab and a column of 6 to 15 falling unit cubes.
#pragma once

#include "physics/physics_api.h"

// Draws from the process's generator: the count, then a, b, c, d for each cube.
void BuildScene(PhysicsWorld* world);

// Force-and-torque callback of every cube: gravity of 10 along -y.
void ApplyGravity(PhysicsBody* body);

// Height of cube i's centre: the double nearest 5 + 1.2 i.
PhysicsReal CubeStartHeight(int32_t i);
