// The drawing sequences' cases, shared by their two judges: the calls the program makes, as
// the recording GL sees them (wireframe_view_test, text_overlay_test), and the state and drawing
// those calls leave in the browser's GL subset (web_drawing_test).
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "physics/physics_api.h"
#include "tests/support/table_case.h"

// One face's outline: the vertices glVertex3d gets, in their order, for the face's vertices.
struct OutlineCase : TableCase {
  std::vector<PhysicsReal> face;  // x, y, z of each vertex
  std::vector<std::array<double, 3>> vertices;
};

// Every edge, the closing edge first: for a, b, c, d the lines d a, a b, b c, c d.
inline const OutlineCase kOutlines[] = {
    {{"FourVertices"},
     {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
     {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}}},
    {{"NoVertices"}, {}, {}},
    {{"OneVertexALineOfNoLength"}, {1, 2, 3}, {{1, 2, 3}, {1, 2, 3}}},
    {{"TwoVerticesTheEdgeTwice"}, {1, 2, 3, 4, 5, 6}, {{4, 5, 6}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}}},
    {{"VerticesPassedOnUnchanged"}, {0.1, -1e-300, 21.8}, {{0.1, -1e-300, 21.8}, {0.1, -1e-300, 21.8}}},
};

// The projection fitted to each pass's client size: gluPerspective(60, aspect, 1, 256) over a
// viewport of the whole client area. A zero height passes infinity on, or NaN when the width is
// zero too, without failing.
struct ProjectionCase : TableCase {
  int32_t width, height;
  double aspect;
};

inline const ProjectionCase kProjections[] = {
    {{"FourByThree"}, 640, 480, 640.0 / 480},
    {{"Wide"}, 800, 200, 4},
    {{"NoHeight"}, 646, 0, std::numeric_limits<double>::infinity()},
    {{"NoArea"}, 0, 0, std::numeric_limits<double>::quiet_NaN()},
    {{"Tall"}, 1, 3, 1.0 / 3},
};

// The readout for a frame rate with a decimal separator.
struct ReadoutCase : TableCase {
  float fps;
  char separator;
  const char* readout;
};

inline const ReadoutCase kReadouts[] = {
    {{"BeforeTheFirstMeasurement"}, 0.0f, '.', "0 fps"},
    {{"AHalf"}, 62.5f, '.', "62.5 fps"},
    {{"AHalfWithAComma"}, 62.5f, ',', "62,5 fps"},
    {{"FifteenDigits"}, 66.66666412353515625f, '.', "66.6666641235352 fps"},
};
