// The physics library's C interface. 64-bit reals throughout; every handle is opaque.
#pragma once

#include <cstdint>

#if defined(NEWTON_BUILDING_LIBRARY)
#define NEWTON_API __attribute__((visibility("default")))
#else
#define NEWTON_API
#endif

extern "C" {

typedef double PhysicsReal;

typedef struct PhysicsWorld PhysicsWorld;
typedef struct PhysicsShape PhysicsShape;
typedef struct PhysicsBody PhysicsBody;

// Reserved allocator hooks: the library takes its memory from the system allocator and
// ignores them; callers pass null.
typedef void* (*NewtonAllocMemory)(int32_t sizeInBytes);
typedef void (*NewtonFreeMemory)(void* ptr, int32_t sizeInBytes);

typedef void (*NewtonApplyForceAndTorque)(PhysicsBody* body);
typedef void (*NewtonBodyIterator)(PhysicsBody* body);
// vertices holds vertexCount packed (x, y, z) triples in world coordinates.
typedef void (*NewtonCollisionIterator)(PhysicsBody* body, int32_t vertexCount, const PhysicsReal* vertices);

NEWTON_API PhysicsWorld* NewtonCreate(NewtonAllocMemory malloc, NewtonFreeMemory free);
NEWTON_API void NewtonDestroy(PhysicsWorld* world);

// offsetMatrix must be null: the box is centred on its body.
NEWTON_API PhysicsShape* NewtonCreateBox(PhysicsWorld* world, PhysicsReal dx, PhysicsReal dy, PhysicsReal dz,
                                         const PhysicsReal* offsetMatrix);
NEWTON_API void NewtonReleaseCollision(PhysicsWorld* world, PhysicsShape* shape);

NEWTON_API PhysicsBody* NewtonCreateBody(PhysicsWorld* world, PhysicsShape* shape);
NEWTON_API void NewtonBodySetMassMatrix(PhysicsBody* body, PhysicsReal mass, PhysicsReal Ixx, PhysicsReal Iyy,
                                        PhysicsReal Izz);
NEWTON_API void NewtonBodyGetMassMatrix(const PhysicsBody* body, PhysicsReal* mass, PhysicsReal* Ixx,
                                        PhysicsReal* Iyy, PhysicsReal* Izz);
// 16 reals, row by row: rows one to three the body's axes, row four its position.
NEWTON_API void NewtonBodySetMatrix(PhysicsBody* body, const PhysicsReal* matrix);
NEWTON_API void NewtonBodySetForceAndTorqueCallback(PhysicsBody* body, NewtonApplyForceAndTorque callback);
// Only meaningful inside the force-and-torque callback: the force acts for the current substep.
NEWTON_API void NewtonBodySetForce(PhysicsBody* body, const PhysicsReal* force);

NEWTON_API int32_t NewtonMaterialGetDefaultGroupID(const PhysicsWorld* world);
// elasticity is a bounciness in [0, 1]; see the library's notes on how it maps to restitution.
NEWTON_API void NewtonMaterialSetDefaultElasticity(PhysicsWorld* world, int32_t id0, int32_t id1,
                                                   PhysicsReal elasticity);

NEWTON_API void NewtonUpdate(PhysicsWorld* world, PhysicsReal timestep);

NEWTON_API void NewtonWorldForEachBodyDo(const PhysicsWorld* world, NewtonBodyIterator callback);
NEWTON_API void NewtonBodyForEachPolygonDo(const PhysicsBody* body, NewtonCollisionIterator callback);

}  // extern "C"
