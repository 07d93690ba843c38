// A scene driven straight through Bullet with the library's own settings: the baseline
// the library's overhead is measured against.
#pragma once

#include "bench/physics/box_scenes.h"

struct DirectWorld;

DirectWorld* CreateDirectWorld(const SceneSpec& scene);
// Same substeps and cap as the library; gravity set as a force before each substep.
void StepDirectWorld(DirectWorld* world, PhysicsReal timestep);
void DestroyDirectWorld(DirectWorld* world);
