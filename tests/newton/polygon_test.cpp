// A body's polygons: the box's six faces at its current pose, from its true extents,
// each counter-clockwise seen from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics/scene.h"
#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

Vec3 FaceCentre(const Face& face) {
  return 0.25 * (face.vertices[0] + face.vertices[1] + face.vertices[2] + face.vertices[3]);
}

// Checks the faces form a box with these edges, wound outward; tolerance relative to the box.
void ExpectBoxFaces(const BodyState& state, Vec3 edges) {
  ASSERT_EQ(state.faceCount, 6);
  for (int f = 0; f < 6; ++f) ASSERT_EQ(state.faceVertexCounts[f], 4);
  const PhysicsReal tolerance = 1e-12 * std::max({edges.x, edges.y, edges.z, Length(Centre(state))});
  const Vec3 centre = Centre(state);

  std::vector<PhysicsReal> edgeLengths;
  for (const Face& face : state.faces) {
    const Vec3 outward = FaceCentre(face) - centre;
    for (int v = 0; v < 4; ++v) {
      const Vec3& a = face.vertices[v];
      const Vec3& b = face.vertices[(v + 1) % 4];
      const Vec3& c = face.vertices[(v + 2) % 4];
      const Vec3 turn = Cross(b - a, c - b);
      EXPECT_GT(Dot(turn, outward), 0) << "face winds clockwise seen from outside";
      // A right angle at every corner, and every vertex in the face's plane.
      EXPECT_NEAR(Dot(b - a, c - b), 0, tolerance * Length(b - a));
      EXPECT_NEAR(Dot(a - FaceCentre(face), outward), 0, tolerance * Length(outward));
      edgeLengths.push_back(Length(b - a));
    }
  }
  // Each of the box's twelve edges is walked twice, by its two faces.
  std::sort(edgeLengths.begin(), edgeLengths.end());
  std::vector<PhysicsReal> expected;
  for (PhysicsReal e : {edges.x, edges.y, edges.z}) expected.insert(expected.end(), 8, e);
  std::sort(expected.begin(), expected.end());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(edgeLengths[i], expected[i], tolerance);
}

struct BoxCase : TableCase {
  Vec3 edges;
};

class BoxPolygons : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxPolygons, AreTheTrueBoxAtRest) {
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddFixedBox(world.get(), GetParam().edges, {1, 2, 3});
  ExpectBoxFaces(CaptureBody(body), GetParam().edges);
}

TEST_P(BoxPolygons, AreTheTrueBoxWhileTumbling) {
  WorldHandle world = MakeWorld();
  AddFloor(world.get());
  PhysicsBody* body = AddMovingBox(world.get(), GetParam().edges, {0.3, 4, -0.2}, 10, 10, ApplyGravity);
  const PhysicsReal c = std::cos(0.6), s = std::sin(0.6);
  const PhysicsReal tilted[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0.3, 4, -0.2, 1};
  NewtonBodySetMatrix(body, tilted);
  for (int frame = 0; frame < 60; ++frame) {
    const BodyState before = CaptureBody(body);
    NewtonUpdate(world.get(), 1.0 / 60);
    const BodyState after = CaptureBody(body);
    ExpectBoxFaces(after, GetParam().edges);
    // The faces follow the body: while it falls freely, every update moves them.
    if (frame < 10) {
      EXPECT_GT(LargestVertexMove(before, after), 0);
    }
  }
}

// The thin and tiny boxes are thinner than Bullet's collision margin.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxPolygons,
                         testing::Values(BoxCase{"cube", {1, 1, 1}}, BoxCase{"brick", {1, 2, 3}},
                                         BoxCase{"slab", {10, 0.1, 10}}, BoxCase{"tiny", {1e-3, 2e-3, 3e-3}}),
                         CaseName);

TEST(BoxPolygons, ShareEachCornerAmongThreeFaces) {
  WorldHandle world = MakeWorld();
  const BodyState state = CaptureBody(AddFixedBox(world.get(), {1, 2, 3}, {-1, 0.5, 4}));
  for (const Face& face : state.faces)
    for (const Vec3& corner : face.vertices) {
      int sharing = 0;
      for (const Face& other : state.faces)
        for (const Vec3& v : other.vertices) sharing += Length(v - corner) < 1e-12;
      EXPECT_EQ(sharing, 3);
    }
}

}  // namespace
