#include "render/wireframe_view.h"

#include "platform/gl_api.h"

namespace {
constexpr GLdouble kFieldOfView = 60.0;
constexpr GLdouble kNearPlane = 1.0;
constexpr GLdouble kFarPlane = 256.0;
}  // namespace

void DrawSceneView(const PhysicsWorld* world, int32_t clientWidth, int32_t clientHeight) {
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glViewport(0, 0, clientWidth, clientHeight);
  // Worked out at the 64-bit significand all intermediate arithmetic runs at, then narrowed
  // once, to the double gluPerspective takes. A zero height gives an infinite (or NaN)
  // aspect: harmless with exceptions masked, and the viewport then shows nothing.
  const auto aspect = static_cast<GLdouble>(static_cast<long double>(clientWidth) / clientHeight);
  gl.gluPerspective(kFieldOfView, aspect, kNearPlane, kFarPlane);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.glTranslatef(0.0f, 0.0f, -15.0f);
  gl.glRotatef(45.0f, 1.0f, 0.0f, 0.0f);
  gl.glRotatef(45.0f, 0.0f, 1.0f, 0.0f);

  gl.glBegin(GL_LINES);
  NewtonWorldForEachBodyDo(world, DrawBody);
  gl.glEnd();
}

void DrawBody(PhysicsBody* body) { NewtonBodyForEachPolygonDo(body, DrawPolygonOutline); }

void DrawPolygonOutline(PhysicsBody*, int32_t vertexCount, const PhysicsReal* vertices) {
  if (vertexCount <= 0) return;
  const PhysicsReal* previous = vertices + 3 * (vertexCount - 1);
  for (int32_t i = 0; i < vertexCount; ++i) {
    const PhysicsReal* vertex = vertices + 3 * i;
    gl.glVertex3d(previous[0], previous[1], previous[2]);
    gl.glVertex3d(vertex[0], vertex[1], vertex[2]);
    previous = vertex;
  }
}
