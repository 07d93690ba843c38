// A cube coasting through empty space: how evenly, and in how many substeps, updates
// advance a moving body. The motion each picture shows should match the time its frame
// stands for.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/physics_api.h"

// A cube of mass 10 at the origin, pushed along +x to about launchSpeed (m/s) by one
// update of 0.1 s, then coasting with no force.
PhysicsBody* LaunchCube(PhysicsWorld* world, PhysicsReal launchSpeed);
// Force callbacks the coasting cubes have had since the last call.
int32_t TakeCoastingCalls();

// A cube launched at 5 m/s, then updated with the given steps in turn for the given number
// of updates. Returns the worst ratio, over consecutive updates, between its motion per
// second of simulated time in one update and in the one before, the smaller over the
// larger: 1 is perfectly even.
PhysicsReal WorstPaceRatio(const std::vector<PhysicsReal>& steps, int32_t updates);
