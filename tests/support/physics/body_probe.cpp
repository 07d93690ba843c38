/*
 * Copies bodies out through the interface's callbacks and works out box geometry from the copied
 * vertices alone. The capture functions point a file-level variable at their result for the length
 * of one iteration, so captures must not run on two threads at once. The geometry functions read
 * six faces of four vertices without looking at the recorded counts, so they only mean something
 * for boxes that were captured whole.
 */
#include "tests/support/physics/body_probe.h"

#include <algorithm>
#include <cmath>

namespace {

// The interface's callbacks carry no context of their own.
BodyState* capturing = nullptr;
std::vector<BodyState>* capturingWorld = nullptr;

void RecordFace(PhysicsBody*, int32_t vertexCount, const PhysicsReal* vertices) {
  BodyState& state = *capturing;
  if (state.faceCount == 6) {
    ++state.faceCount;  // more than six faces: recorded as a count only
    return;
  }
  const int32_t f = state.faceCount++;
  state.faceVertexCounts[f] = vertexCount;
  if (vertexCount != 4) return;
  for (int v = 0; v < 4; ++v)
    state.faces[f].vertices[v] = {vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]};
}

// This starts a polygon iteration inside the body iteration. The two use separate pointers, so the
// inner capture leaves the outer one alone.
void RecordBody(PhysicsBody* body) { capturingWorld->push_back(CaptureBody(body)); }

struct Plane {
  Vec3 normal;
  PhysicsReal offset;  // normal . x <= offset inside
};

Vec3 FaceCentre(const Face& face) {
  return 0.25 * (face.vertices[0] + face.vertices[1] + face.vertices[2] + face.vertices[3]);
}

// In a box the line from the centre to a face's centre is that face's normal, so the result points
// outwards whatever the order of the vertices. A unit cube at the origin gives its +x face the
// normal (1, 0, 0) and the offset 0.5.
Plane FacePlane(const BodyState& box, int32_t f, Vec3 centre) {
  const Vec3 out = FaceCentre(box.faces[f]) - centre;
  const Vec3 normal = (1 / Length(out)) * out;
  return {normal, Dot(normal, FaceCentre(box.faces[f]))};
}

// Index of the only face plane p lies beyond, or -1 when it is beyond none or several.
int32_t OnlyPlaneBeyond(Vec3 p, const BodyState& box) {
  const Vec3 centre = Centre(box);
  int32_t beyond = -1;
  for (int32_t f = 0; f < 6; ++f) {
    const Plane plane = FacePlane(box, f, centre);
    // A point exactly on the plane counts as beyond it.
    if (Dot(plane.normal, p) < plane.offset) continue;
    if (beyond >= 0) return -1;
    beyond = f;
  }
  return beyond;
}

}  // namespace

PhysicsReal Length(Vec3 a) { return std::sqrt(Dot(a, a)); }

BodyState CaptureBody(PhysicsBody* body) {
  BodyState state{};
  state.body = body;
  PhysicsReal ixx, iyy, izz;
  NewtonBodyGetMassMatrix(body, &state.mass, &ixx, &iyy, &izz);
  capturing = &state;
  NewtonBodyForEachPolygonDo(body, RecordFace);
  capturing = nullptr;
  return state;
}

std::vector<BodyState> CaptureWorld(const PhysicsWorld* world) {
  std::vector<BodyState> states;
  capturingWorld = &states;
  NewtonWorldForEachBodyDo(world, RecordBody);
  capturingWorld = nullptr;
  return states;
}

Vec3 Centre(const BodyState& state) {
  Vec3 sum{0, 0, 0};
  for (const Face& face : state.faces)
    for (const Vec3& v : face.vertices) sum = sum + v;
  // Six faces of four vertices make 24, and each corner of a box lies in three faces, so this
  // equals the mean of the eight corners.
  return (1.0 / 24) * sum;
}

PhysicsReal BoundingRadius(const BodyState& state) {
  const Vec3 centre = Centre(state);
  PhysicsReal radius = 0;
  for (const Face& face : state.faces)
    for (const Vec3& v : face.vertices) radius = std::max(radius, Length(v - centre));
  return radius;
}

PhysicsReal PenetrationDepth(const BodyState& a, const BodyState& b) {
  // Separating axes of two boxes: the face normals of each and their cross products.
  std::vector<Vec3> axes;
  for (const BodyState* box : {&a, &b}) {
    const Vec3 centre = Centre(*box);
    // Only axes of the same box are compared. Each box thus adds its own three, even when the
    // boxes are aligned, and the loops below rely on 0 to 2 being a's and 3 to 5 being b's.
    const size_t first = axes.size();
    for (int32_t f = 0; f < 6; ++f) {
      const Vec3 normal = FacePlane(*box, f, centre).normal;
      // Opposite faces share an axis.
      if (std::none_of(axes.begin() + first, axes.end(), [&](Vec3 kept) { return std::fabs(Dot(kept, normal)) > 0.5; }))
        axes.push_back(normal);
    }
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < 6; ++j) {
      const Vec3 cross = Cross(axes[i], axes[j]);
      // Parallel edges give a cross product near zero, which has no direction to normalise. The
      // face normals already cover that case.
      if (Length(cross) > 1e-9) axes.push_back((1 / Length(cross)) * cross);
    }
  PhysicsReal shallowest = INFINITY;
  for (const Vec3& axis : axes) {
    PhysicsReal lowA = INFINITY, highA = -INFINITY, lowB = INFINITY, highB = -INFINITY;
    for (int32_t f = 0; f < 6; ++f)
      for (int v = 0; v < 4; ++v) {
        const PhysicsReal pa = Dot(axis, a.faces[f].vertices[v]);
        const PhysicsReal pb = Dot(axis, b.faces[f].vertices[v]);
        lowA = std::min(lowA, pa);
        highA = std::max(highA, pa);
        lowB = std::min(lowB, pb);
        highB = std::max(highB, pb);
      }
    // The shorter way out along this axis, to either side. With a from 0 to 1 and b from 0.8 to
    // 1.8, it is the smaller of 0.2 and 1.8.
    const PhysicsReal overlap = std::min(highA - lowB, highB - lowA);
    // One axis without overlap proves the boxes apart. Boxes that merely touch count as apart too.
    if (overlap <= 0) return 0;
    shallowest = std::min(shallowest, overlap);
  }
  return shallowest;
}

bool PassedThrough(Vec3 pBefore, Vec3 pAfter, const BodyState& bBefore, const BodyState& bAfter) {
  const int32_t before = OnlyPlaneBeyond(pBefore, bBefore);
  const int32_t after = OnlyPlaneBeyond(pAfter, bAfter);
  if (before < 0 || after < 0) return false;
  const Vec3 normalBefore = FacePlane(bBefore, before, Centre(bBefore)).normal;
  const Vec3 normalAfter = FacePlane(bAfter, after, Centre(bAfter)).normal;
  // Normals are compared instead of face indices. Opposite faces give about -1, the same face
  // about 1 and neighbours about 0, which leaves room for the box to turn a little between the
  // frames.
  return Dot(normalBefore, normalAfter) < -0.5;
}

PhysicsReal LargestVertexMove(const BodyState& before, const BodyState& after) {
  PhysicsReal largest = 0;
  for (int32_t f = 0; f < 6; ++f)
    for (int v = 0; v < 4; ++v)
      largest = std::max(largest, Length(after.faces[f].vertices[v] - before.faces[f].vertices[v]));
  return largest;
}
