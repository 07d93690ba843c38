/*
 * Answers the Newton calls without simulating anything: each call is logged, and only a body's
 * mass, callback and faces are kept. Shapes are just a running count and bodies a vector, and a
 * handle is the one-based number cast to a pointer, so null never names a body. Forces, matrices
 * and time steps go to the log and nowhere else. The count and the bodies are shared by every
 * world, so Reset has to run between tests for the numbering to start again at 1.
 */
#include "tests/fakes/recording_physics.h"

#include <map>
#include <string>

#include "platform/null/call_log.h"

struct PhysicsWorld {};

namespace {

// A new body has zero mass, no callback and no faces, so walking its polygons calls nothing until
// SetFaces has run.
struct Body {
  PhysicsReal mass = 0;
  NewtonApplyForceAndTorque callback = nullptr;
  std::vector<std::vector<PhysicsReal>> faces;
};

PhysicsWorld theWorld;
int shapeCount = 0;
std::vector<Body> bodies;
constexpr int32_t kDefaultGroup = 7;

// Handles are numbers in disguise; they are never dereferenced.
PhysicsShape* ShapeHandle(int n) { return reinterpret_cast<PhysicsShape*>(static_cast<uintptr_t>(n)); }
PhysicsBody* BodyHandle(int n) { return reinterpret_cast<PhysicsBody*>(static_cast<uintptr_t>(n)); }
int Number(const void* handle) { return static_cast<int>(reinterpret_cast<uintptr_t>(handle)); }
// Appending, not prepending to a temporary: g++ 12 warns falsely on "literal" + std::string.
std::string ShapeName(const PhysicsShape* shape) { return std::string("shape").append(std::to_string(Number(shape))); }
std::string BodyName(const PhysicsBody* body) { return std::string("body").append(std::to_string(Number(body))); }
// Handle 2 is element 1. A handle not made since the last Reset throws std::out_of_range, and so
// does null, whose index of -1 becomes a huge unsigned one. The reference does not survive the
// making of another body, which may move the vector's elements.
Body& BodyOf(const PhysicsBody* body) { return bodies.at(Number(body) - 1); }

// The handle's name, then the values.
std::vector<std::string> Arguments(std::string handle, const PhysicsReal* values, int count) {
  std::vector<std::string> arguments{std::move(handle)};
  for (int i = 0; i < count; ++i) arguments.push_back(ShortestReal(values[i]));
  return arguments;
}

}  // namespace

namespace fake_physics {

void Reset() {
  shapeCount = 0;
  bodies.clear();
}

// The body must already exist, or at() throws, so tests call this after the code that creates it.
void SetFaces(int body, std::vector<std::vector<PhysicsReal>> faces) { bodies.at(body - 1).faces = std::move(faces); }
NewtonApplyForceAndTorque CallbackOf(int body) { return bodies.at(body - 1).callback; }
PhysicsBody* Body(int body) { return BodyHandle(body); }
int BodyCount() { return static_cast<int>(bodies.size()); }

}  // namespace fake_physics

extern "C" {

PhysicsWorld* NewtonCreate(NewtonAllocMemory malloc, NewtonFreeMemory free) {
  // Only whether an allocator was given is logged, as function addresses would differ between
  // builds.
  LogCall("NewtonCreate", {malloc ? "fn" : "null", free ? "fn" : "null"});
  return &theWorld;
}

void NewtonDestroy(PhysicsWorld*) { LogCall("NewtonDestroy"); }

PhysicsShape* NewtonCreateBox(PhysicsWorld*, PhysicsReal dx, PhysicsReal dy, PhysicsReal dz,
                              const PhysicsReal* offsetMatrix) {
  // Counting up before use makes the first shape number 1. Releasing a shape does not lower the
  // count, so numbers are not used twice between resets.
  PhysicsShape* shape = ShapeHandle(++shapeCount);
  const PhysicsReal size[3] = {dx, dy, dz};
  std::vector<std::string> arguments;
  for (const PhysicsReal edge : size) arguments.push_back(ShortestReal(edge));
  arguments.push_back(offsetMatrix ? "matrix" : "null");
  LogCall("NewtonCreateBox", std::move(arguments), ShapeName(shape));
  return shape;
}

void NewtonReleaseCollision(PhysicsWorld*, PhysicsShape* shape) {
  LogCall("NewtonReleaseCollision", {ShapeName(shape)});
}

PhysicsBody* NewtonCreateBody(PhysicsWorld*, PhysicsShape* shape) {
  // The body is added first, so the new size is its number. Its shape goes to the log but is not
  // stored with it.
  bodies.emplace_back();
  PhysicsBody* body = BodyHandle(static_cast<int>(bodies.size()));
  LogCall("NewtonCreateBody", {ShapeName(shape)}, BodyName(body));
  return body;
}

void NewtonBodySetMassMatrix(PhysicsBody* body, PhysicsReal mass, PhysicsReal Ixx, PhysicsReal Iyy, PhysicsReal Izz) {
  const PhysicsReal values[4] = {mass, Ixx, Iyy, Izz};
  LogCall("NewtonBodySetMassMatrix", Arguments(BodyName(body), values, 4));
  BodyOf(body).mass = mass;
}

void NewtonBodyGetMassMatrix(const PhysicsBody* body, PhysicsReal* mass, PhysicsReal* Ixx, PhysicsReal* Iyy,
                             PhysicsReal* Izz) {
  // The inertias were not kept, so all four outputs receive the mass: a body given 10, 1, 2, 3
  // reads back as 10 four times. None of the pointers may be null.
  LogCall("NewtonBodyGetMassMatrix", {BodyName(body)});
  *mass = *Ixx = *Iyy = *Izz = BodyOf(body).mass;
}

void NewtonBodySetMatrix(PhysicsBody* body, const PhysicsReal* matrix) {
  // Reads sixteen values, so the caller must pass a whole 4 by 4 matrix.
  LogCall("NewtonBodySetMatrix", Arguments(BodyName(body), matrix, 16));
}

void NewtonBodySetForceAndTorqueCallback(PhysicsBody* body, NewtonApplyForceAndTorque callback) {
  LogCall("NewtonBodySetForceAndTorqueCallback", {BodyName(body)});
  BodyOf(body).callback = callback;
}

void NewtonBodySetForce(PhysicsBody* body, const PhysicsReal* force) {
  LogCall("NewtonBodySetForce", Arguments(BodyName(body), force, 3));
}

int32_t NewtonMaterialGetDefaultGroupID(const PhysicsWorld*) {
  LogCall("NewtonMaterialGetDefaultGroupID", {}, std::to_string(kDefaultGroup));
  // The same value is logged as the result, so a test can follow it into the ids passed to
  // NewtonMaterialSetDefaultElasticity.
  return kDefaultGroup;
}

void NewtonMaterialSetDefaultElasticity(PhysicsWorld*, int32_t id0, int32_t id1, PhysicsReal elasticity) {
  LogCall("NewtonMaterialSetDefaultElasticity", {std::to_string(id0), std::to_string(id1), ShortestReal(elasticity)});
}

void NewtonUpdate(PhysicsWorld*, PhysicsReal timestep) { LogCall("NewtonUpdate", {ShortestReal(timestep)}); }

void NewtonWorldForEachBodyDo(const PhysicsWorld*, NewtonBodyIterator callback) {
  LogCall("NewtonWorldForEachBodyDo");
  // The size is read again on each pass and handles are plain numbers, so a callback may create
  // bodies, and those are visited too.
  for (size_t i = 0; i < bodies.size(); ++i) callback(BodyHandle(static_cast<int>(i + 1)));
}

void NewtonBodyForEachPolygonDo(const PhysicsBody* body, NewtonCollisionIterator callback) {
  LogCall("NewtonBodyForEachPolygonDo", {BodyName(body)});
  // Three numbers make a vertex, so a face of 12 is handed over as 4 vertices. The pointer leads
  // into the stored face, so the callback must not replace this body's faces during the walk.
  for (const std::vector<PhysicsReal>& face : BodyOf(body).faces)
    callback(const_cast<PhysicsBody*>(body), static_cast<int32_t>(face.size() / 3), face.data());
}

}  // extern "C"
