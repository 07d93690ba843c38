// A scene driven straight through Bullet with the library's own settings: the baseline
// the library's overhead is measured against.
#pragma once

#include "bench/physics/box_scenes.h"

struct DirectWorld;

DirectWorld* CreateDirectWorld(const SceneSpec& scene);
// Same substeps and cap as the library; gravity set as a force before each substep.
void StepDirectWorld(DirectWorld* world, PhysicsReal timestep);
void DestroyDirectWorld(DirectWorld* world);

// The parts of an update, for a world whose bodies need no force: every moving body gets
// this velocity; an update of timestep is planned (the substep count it gets); substeps
// run with no force at all.
void SetDirectVelocity(DirectWorld* world, const PhysicsReal velocity[3]);
int32_t PlanDirectUpdate(DirectWorld* world, PhysicsReal timestep);
void SubstepDirectWorld(DirectWorld* world, PhysicsReal substep, int32_t count);
