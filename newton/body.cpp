// Bodies: creation, mass, placement, forces and their faces.
#include "newton/box_faces.h"
#include "newton/handles.h"
#include "newton/input_checks.h"
#include "newton/solver_setup.h"

extern "C" {

PhysicsBody* NewtonCreateBody(PhysicsWorld* world, PhysicsShape* handle) {
  newton::Shape* shape = world ? newton::FindShape(*world, handle) : nullptr;
  if (!shape) return nullptr;
  auto body = std::make_unique<PhysicsBody>(world, shape);
  newton::ConfigureBody(body->rigid, world->elasticity);
  ++shape->bodyReferences;
  world->bodies.push_back(std::move(body));
  return world->bodies.back().get();
}

void NewtonBodySetMassMatrix(PhysicsBody* body, PhysicsReal mass, PhysicsReal Ixx, PhysicsReal Iyy,
                             PhysicsReal Izz) {
  if (!body || !newton::IsMass(mass) || !newton::IsInertia(Ixx, Iyy, Izz)) return;
  // Bullet files a body under the static or the moving collision group as it enters its
  // world; a static body given a mass in place would still collide only as static.
  btDiscreteDynamicsWorld& dynamics = body->world->dynamics;
  if (body->inSolver) dynamics.removeRigidBody(&body->rigid);
  newton::SetMassProperties(body->rigid, mass, btVector3(Ixx, Iyy, Izz));
  if (body->inSolver) dynamics.addRigidBody(&body->rigid);
  body->rigid.activate();
  // A force set in this substep's callbacks was checked against the old mass.
  if (!newton::IsForceFor(body->rigid.getTotalForce(), mass)) body->rigid.clearForces();
  body->mass = mass;
  body->inertia[0] = Ixx;
  body->inertia[1] = Iyy;
  body->inertia[2] = Izz;
}

void NewtonBodyGetMassMatrix(const PhysicsBody* body, PhysicsReal* mass, PhysicsReal* Ixx, PhysicsReal* Iyy,
                             PhysicsReal* Izz) {
  const PhysicsReal values[4] = {body ? body->mass : 0, body ? body->inertia[0] : 0, body ? body->inertia[1] : 0,
                                 body ? body->inertia[2] : 0};
  PhysicsReal* outputs[4] = {mass, Ixx, Iyy, Izz};
  for (int i = 0; i < 4; ++i)
    if (outputs[i]) *outputs[i] = values[i];
}

void NewtonBodySetMatrix(PhysicsBody* body, const PhysicsReal* matrix) {
  if (!body || !matrix || !newton::IsPlacementMatrix(matrix)) return;
  // Rows as the body's axes is exactly OpenGL's column-major layout.
  btTransform pose;
  pose.setFromOpenGLMatrix(matrix);
  btRigidBody& rigid = body->rigid;
  rigid.setCenterOfMassTransform(pose);
  body->lastFinitePose = pose;
  if (rigid.isStaticObject()) return;
  // Also revives a body stopped at the world's edge; if the new place is outside too,
  // the next substep stops it again.
  rigid.forceActivationState(ACTIVE_TAG);
  rigid.activate();
}

void NewtonBodySetForceAndTorqueCallback(PhysicsBody* body, NewtonApplyForceAndTorque callback) {
  if (body) body->forceCallback = callback;
}

void NewtonBodySetForce(PhysicsBody* body, const PhysicsReal* force) {
  if (!body || !force || !newton::IsForceFor(force, body->mass)) return;
  // Replaces rather than adds: the last force set in a callback wins.
  body->rigid.clearForces();
  body->rigid.applyCentralForce(btVector3(force[0], force[1], force[2]));
}

void NewtonBodyForEachPolygonDo(const PhysicsBody* body, NewtonCollisionIterator callback) {
  if (!body || !callback) return;
  newton::BoxFaces faces;
  newton::ComputeBoxFaces(body->rigid.getWorldTransform(), body->shape->halfExtents, faces);
  CallbackScope scope(*body->world);
  PhysicsBody* handle = const_cast<PhysicsBody*>(body);
  for (const auto& face : faces) callback(handle, newton::kBoxFaceVertexCount, &face[0][0]);
}

}  // extern "C"
