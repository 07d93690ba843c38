// The physics library's C interface. 64-bit reals throughout; every handle is opaque.
//
// Conventions for every call:
// - A null handle or pointer makes the call do nothing; getters then write zeros to
//   their non-null outputs.
// - Non-finite numbers, and values outside the ranges given below, are ignored: the
//   world is left exactly as it was.
// - Callbacks run synchronously inside the call that triggers them. A NewtonDestroy or
//   NewtonUpdate of the same world made from inside one of its callbacks is ignored.
//
// The world is the cube from -100 to 100 on every axis: a moving body whose centre leaves
// it stops there and stays in the world, still visited and drawn. Placing it back inside
// sets it moving again.
//
// No pose, vertex or velocity ever stops being finite. Should a body's state stop being
// finite all the same, the body goes back to the last finite pose it had and stops there,
// as at the world's edge.
//
// Contacts have a friction of 1.5. Moving bodies lose 10% of their linear and 95% of their
// angular velocity per second to damping, and go to sleep after two seconds slower than
// 0.8 m/s and 1 rad/s; a contact with an awake body or a new matrix or mass wakes them.
#pragma once

#include <cstdint>

// Callers get no dllimport on Windows: the import library's stubs reach the DLL all the same,
// and a test can link its own definitions of these functions in the library's place.
#if defined(NEWTON_BUILDING_LIBRARY) && defined(_WIN32)
#define NEWTON_API __declspec(dllexport)
#elif defined(NEWTON_BUILDING_LIBRARY)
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
// Frees the world with all its bodies and shapes, released or not.
NEWTON_API void NewtonDestroy(PhysicsWorld* world);

// A box of edge lengths dx, dy, dz centred on its body. Each edge must lie in (0, 1000].
// offsetMatrix must be null: with an offset matrix, or bad edges, no shape is made and the
// result is null (and a body made from a null shape is null too).
// The caller holds one reference to the new shape, and every body built on it another.
NEWTON_API PhysicsShape* NewtonCreateBox(PhysicsWorld* world, PhysicsReal dx, PhysicsReal dy, PhysicsReal dz,
                                         const PhysicsReal* offsetMatrix);
// Drops the caller's reference: the shape goes now if no body uses it, else with the
// world. No shape handle is ever given out twice, so releasing again, or naming a shape
// of another world, does nothing, whatever shapes were made since.
NEWTON_API void NewtonReleaseCollision(PhysicsWorld* world, PhysicsShape* shape);

// A fixed body at the identity matrix, or null when the shape is not a live shape of this
// world. It takes part in the simulation from the next update on.
NEWTON_API PhysicsBody* NewtonCreateBody(PhysicsWorld* world, PhysicsShape* shape);
// Makes the body move, with this mass and these principal inertia values, used as given
// (not derived from the shape). The mass must lie in [1e-6, 1e12], each inertia value in
// [1e-12, 1e18], and no inertia value may exceed another by more than a factor of 1e8; a
// moving body never becomes fixed again. A force set earlier in the same substep that the
// new mass does not allow (see NewtonBodySetForce) is dropped.
NEWTON_API void NewtonBodySetMassMatrix(PhysicsBody* body, PhysicsReal mass, PhysicsReal Ixx, PhysicsReal Iyy,
                                        PhysicsReal Izz);
// The values last set, exactly; zeros for a fixed body.
NEWTON_API void NewtonBodyGetMassMatrix(const PhysicsBody* body, PhysicsReal* mass, PhysicsReal* Ixx,
                                        PhysicsReal* Iyy, PhysicsReal* Izz);
// 16 reals, row by row: rows one to three the body's axes, row four its position. The
// axes must be orthonormal and right-handed (to 1e-5) and the position within 1e6 of the
// origin. The body keeps its velocity.
NEWTON_API void NewtonBodySetMatrix(PhysicsBody* body, const PhysicsReal* matrix);
// The callback runs before every internal substep for each moving, awake body, in the
// order the bodies were created; null removes it.
NEWTON_API void NewtonBodySetForceAndTorqueCallback(PhysicsBody* body, NewtonApplyForceAndTorque callback);
// Only meaningful inside the force-and-torque callback: the force replaces any set before
// and acts for the current substep only. Set anywhere else, it has no effect. Each
// component must lie within 1e4 times the body's mass either side of zero (an
// acceleration of 1000 g); a fixed body allows only zero.
NEWTON_API void NewtonBodySetForce(PhysicsBody* body, const PhysicsReal* force);

// There is one material group, and every body is in it; its id is 0.
NEWTON_API int32_t NewtonMaterialGetDefaultGroupID(const PhysicsWorld* world);
// elasticity is a bounciness in [0, 1] (values outside are clamped) for contacts between
// the two groups; ids other than the default group's are ignored. A contact's coefficient
// of restitution is 0.5 x elasticity, and impacts slower than 2 m/s never bounce: at 1 a
// cube dropped from 5 m comes back up about 1.2 m, at 0 it stays down. A new world's
// elasticity is 0.4. It applies to existing bodies and to bodies made later.
NEWTON_API void NewtonMaterialSetDefaultElasticity(PhysicsWorld* world, int32_t id0, int32_t id1,
                                                   PhysicsReal elasticity);

// Advances the world by exactly timestep seconds, nothing carried over to the next update,
// so that equal steps show equal motion. A step longer than 0.25 s advances 0.25 s and
// drops the rest; a step that is not finite, or shorter than 1e-9 s, does nothing.
// The step runs in equal substeps of at most 1/120 s, and shorter ones while bodies may
// meet at speed: no two bodies close on each other by more than 1.5 cm in one substep,
// judged from the velocities and forces the update starts with, so an impact sinks about
// that far at most. Substeps are never shorter than 1/2000 s. A pile at rest keeps the
// long ones.
// Two things bound an update's work: its substeps, at most 500 (a quarter second at
// 1/2000 s), and the planning of them. Planning passes over the bodies a few times and,
// while any body is faster than 0.9 m/s, looks for the pair within reach that closes
// fastest. It passes over whole groups of bodies whose velocities cannot call for shorter
// substeps than some pair already does, and stops once a pair calls for the shortest:
// bodies moving alike cost it a look or two each, however many of them share a reach.
NEWTON_API void NewtonUpdate(PhysicsWorld* world, PhysicsReal timestep);

// Every body, fixed ones included, in the order they were created. Bodies created during
// the iteration are not visited by it.
NEWTON_API void NewtonWorldForEachBodyDo(const PhysicsWorld* world, NewtonBodyIterator callback);
// The box's six faces of four vertices each, at the body's current pose and true size,
// each counter-clockwise seen from outside.
NEWTON_API void NewtonBodyForEachPolygonDo(const PhysicsBody* body, NewtonCollisionIterator callback);

}  // extern "C"
