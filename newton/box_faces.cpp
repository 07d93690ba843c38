#include "newton/box_faces.h"

namespace newton {

namespace {

// Corner c sits at +x if bit 0 is set, +y if bit 1, +z if bit 2.
constexpr int kFaceCorners[kBoxFaceCount][kBoxFaceVertexCount] = {
    {1, 3, 7, 5},  // +x
    {0, 4, 6, 2},  // -x
    {2, 6, 7, 3},  // +y
    {0, 1, 5, 4},  // -y
    {4, 5, 7, 6},  // +z
    {0, 2, 3, 1},  // -z
};

}  // namespace

void ComputeBoxFaces(const btTransform& pose, const btVector3& halfExtents, BoxFaces faces) {
  btVector3 corners[8];
  for (int c = 0; c < 8; ++c) {
    const btVector3 local((c & 1) ? halfExtents.x() : -halfExtents.x(), (c & 2) ? halfExtents.y() : -halfExtents.y(),
                          (c & 4) ? halfExtents.z() : -halfExtents.z());
    corners[c] = pose(local);
  }
  for (int f = 0; f < kBoxFaceCount; ++f)
    for (int v = 0; v < kBoxFaceVertexCount; ++v)
      for (int axis = 0; axis < 3; ++axis) faces[f][v][axis] = corners[kFaceCorners[f][v]][axis];
}

}  // namespace newton
