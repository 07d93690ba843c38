// Body matrices: rows one to three the body's axes, row four its position; anything that
// is not a placement is ignored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/support/physics/test_bodies.h"
#include "tests/support/table_case.h"

namespace {

constexpr PhysicsReal kInf = std::numeric_limits<PhysicsReal>::infinity();
constexpr PhysicsReal kNaN = std::numeric_limits<PhysicsReal>::quiet_NaN();

struct Matrix {
  PhysicsReal m[16];
};

// Rows are the images of the x, y and z axes under a rotation about a unit axis.
Matrix Placement(Vec3 axis, PhysicsReal angle, Vec3 position) {
  const PhysicsReal c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const Vec3 a = (1 / Length(axis)) * axis;
  const PhysicsReal r[3][3] = {
      {t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y},
      {t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x},
      {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c},
  };
  // Column j of the rotation is the image of axis j: row j of the body matrix.
  Matrix m{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m.m[4 * row + col] = r[col][row];
  m.m[12] = position.x;
  m.m[13] = position.y;
  m.m[14] = position.z;
  m.m[15] = 1;
  return m;
}

Vec3 Row(const Matrix& m, int row) { return {m.m[4 * row], m.m[4 * row + 1], m.m[4 * row + 2]}; }

struct PoseCase : TableCase {
  Matrix matrix;
};

class BodyMatrix : public testing::TestWithParam<PoseCase> {};

TEST_P(BodyMatrix, PutsTheBoxAxesAlongRowsOneToThreeAndItsCentreAtRowFour) {
  WorldHandle world = MakeWorld();
  PhysicsBody* body = AddFixedBox(world.get(), {1, 2, 3}, {0, 0, 0});
  const Matrix& m = GetParam().matrix;
  NewtonBodySetMatrix(body, m.m);

  const BodyState state = CaptureBody(body);
  const Vec3 centre = Centre(state);
  EXPECT_NEAR(Length(centre - Row(m, 3)), 0, 1e-12);
  // Every face centre lies half an edge out along one row, each row and sign once.
  const PhysicsReal halfEdges[3] = {0.5, 1, 1.5};
  int matched[3][2] = {};
  for (const Face& face : state.faces) {
    const Vec3 out = 0.25 * (face.vertices[0] + face.vertices[1] + face.vertices[2] + face.vertices[3]) - centre;
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        const PhysicsReal sign = side ? -1 : 1;
        if (Length(out - (sign * halfEdges[axis]) * Row(m, axis)) < 1e-12) ++matched[axis][side];
      }
  }
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) EXPECT_EQ(matched[axis][side], 1) << "axis " << axis << " side " << side;
}

// A rotation about (1, 1, 1) by 120 degrees tells rows from columns: read transposed, it
// turns the other way.
INSTANTIATE_TEST_SUITE_P(
    Poses, BodyMatrix,
    testing::Values(PoseCase{"identity_moved", Placement({0, 0, 1}, 0, {1, 2, 3})},
                    PoseCase{"quarter_turn_z", Placement({0, 0, 1}, std::numbers::pi / 2, {0, 0, 0})},
                    PoseCase{"quarter_turn_x", Placement({1, 0, 0}, std::numbers::pi / 2, {-4, 0.5, 2})},
                    PoseCase{"axis_cycle", Placement({1, 1, 1}, 2 * std::numbers::pi / 3, {0, 7, 0})},
                    PoseCase{"oblique", Placement({0.3, -0.5, 0.8}, 0.7, {2.5, -1, 9})},
                    PoseCase{"far_outside_the_world", Placement({0, 1, 0}, 1, {0, 5000, 0})}),
    CaseName);

Matrix Altered(int index, PhysicsReal value) {
  Matrix m = Placement({0, 1, 0}, 0.4, {1, 2, 3});
  m.m[index] = value;
  return m;
}

Matrix Scaled(PhysicsReal factor) {
  Matrix m = Placement({0, 1, 0}, 0.4, {1, 2, 3});
  for (int i = 0; i < 12; ++i) m.m[i] *= factor;
  return m;
}

Matrix Mirrored() {
  Matrix m = Placement({0, 1, 0}, 0.4, {1, 2, 3});
  for (int i = 8; i < 11; ++i) m.m[i] = -m.m[i];
  return m;
}

class RefusedMatrix : public testing::TestWithParam<PoseCase> {};

TEST_P(RefusedMatrix, LeavesThePoseAsItWas) {
  WorldHandle world = MakeWorld();
  PhysicsBody* fixed = AddFixedBox(world.get(), {1, 2, 3}, {0, 1, 0});
  PhysicsBody* moving = AddMovingBox(world.get(), {1, 2, 3}, {5, 1, 0}, 1, 1, nullptr);
  for (PhysicsBody* body : {fixed, moving}) {
    const BodyState before = CaptureBody(body);
    NewtonBodySetMatrix(body, GetParam().matrix.m);
    NewtonUpdate(world.get(), 0.1);
    EXPECT_EQ(LargestVertexMove(before, CaptureBody(body)), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, RefusedMatrix,
    testing::Values(PoseCase{"nan_in_an_axis", Altered(5, kNaN)}, PoseCase{"infinite_position", Altered(13, kInf)},
                    PoseCase{"nan_position", Altered(12, kNaN)}, PoseCase{"position_beyond_a_million", Altered(14, 2e6)},
                    PoseCase{"sheared", Altered(1, 0.1)}, PoseCase{"scaled", Scaled(2)},
                    PoseCase{"all_zero", Scaled(0)}, PoseCase{"mirrored", Mirrored()}),
    CaseName);

TEST(BodyMatrix, WakesASleepingBody) {
  WorldHandle world = MakeWorld();
  AddFloor(world.get());
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 0.55, 0});
  Simulate(world.get(), 0.1, 5);  // long enough to fall asleep
  const BodyState resting = CaptureBody(cube);
  Simulate(world.get(), 0.1, 1);
  ASSERT_EQ(LargestVertexMove(resting, CaptureBody(cube)), 0.0);

  PlaceAt(cube, {0, 3, 0});
  Simulate(world.get(), 0.1, 0.3);
  EXPECT_LT(CentreOf(cube).y, 2.7);
}

TEST(BodyMatrix, KeepsAMovingBodysVelocity) {
  WorldHandle world = MakeWorld();
  PhysicsBody* cube = AddFallingCube(world.get(), {0, 50, 0});
  Simulate(world.get(), 0.1, 1);
  PlaceAt(cube, {0, 50, 0});
  NewtonUpdate(world.get(), 0.1);
  // Falling at over 9 m/s already: it drops about 1 m, where a body placed at rest
  // would drop 0.05 m.
  EXPECT_LT(CentreOf(cube).y, 49.5);
}

}  // namespace
