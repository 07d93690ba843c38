// Reads bodies back through the physics interface alone: mass and world-space faces.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/physics_api.h"

struct Vec3 {
  PhysicsReal x, y, z;
};

struct Face {
  Vec3 vertices[4];
};

struct BodyState {
  PhysicsBody* body;
  PhysicsReal mass;
  int32_t faceCount;
  // Vertex counts other than four are recorded here and leave the face empty.
  int32_t faceVertexCounts[6];
  Face faces[6];
};

BodyState CaptureBody(PhysicsBody* body);
// Every body the world's iteration visits, in its order.
std::vector<BodyState> CaptureWorld(const PhysicsWorld* world);

// The mean of the body's vertices.
Vec3 Centre(const BodyState& state);
// The largest distance of a vertex from the centre.
PhysicsReal BoundingRadius(const BodyState& state);

// How far boxes a and b would have to move apart to stop overlapping; 0 when they do
// not overlap.
PhysicsReal PenetrationDepth(const BodyState& a, const BodyState& b);
// Whether point p went straight through box b between two frames: outside exactly one
// face's plane before and exactly the opposite face's plane after.
bool PassedThrough(Vec3 pBefore, Vec3 pAfter, const BodyState& bBefore, const BodyState& bAfter);

// Largest distance any vertex moved between two captures of the same body.
PhysicsReal LargestVertexMove(const BodyState& before, const BodyState& after);

inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(PhysicsReal s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline PhysicsReal Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
PhysicsReal Length(Vec3 a);
