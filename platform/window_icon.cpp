#include "platform/window_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

struct Point {
  double x, y;
};

struct Edge {
  Point from, to;
};

constexpr int kSvgSize = 48;
constexpr double kMargin = 1.0 / 12;  // of the size, around the cube

// Lines two pixels wide at 48, never thinner than one pixel.
double LineWidth(double size) { return std::max(1.0, size / 24); }

// Corner c of the cube from -1 to 1 on each axis: bit 0 sets x, bit 1 y, bit 2 z. Turned
// about the vertical, then tilted towards the viewer, so that three faces show apart.
Point Project(int corner) {
  constexpr double kTurn = 25 * std::numbers::pi / 180, kTilt = 20 * std::numbers::pi / 180;
  const double x = corner & 1 ? 1 : -1, y = corner & 2 ? 1 : -1, z = corner & 4 ? 1 : -1;
  const double turnedX = x * std::cos(kTurn) + z * std::sin(kTurn);
  const double turnedZ = z * std::cos(kTurn) - x * std::sin(kTurn);
  const double tiltedY = y * std::cos(kTilt) - turnedZ * std::sin(kTilt);
  return {turnedX, -tiltedY};  // y grows downwards in the picture
}

// The cube's twelve edges, centred in a square of the given size.
std::vector<Edge> CubeEdges(double size) {
  std::array<Point, 8> corners;
  double reach = 0;  // from the centre, along either axis
  for (int c = 0; c < 8; ++c) {
    corners[c] = Project(c);
    reach = std::max({reach, std::fabs(corners[c].x), std::fabs(corners[c].y)});
  }
  const double scale = size * (0.5 - kMargin) / reach;
  for (Point& corner : corners) corner = {size / 2 + scale * corner.x, size / 2 + scale * corner.y};

  std::vector<Edge> edges;
  for (int c = 0; c < 8; ++c)
    for (int axis = 1; axis < 8; axis <<= 1)
      if (!(c & axis)) edges.push_back({corners[c], corners[c | axis]});
  return edges;
}

double DistanceToEdge(Point p, const Edge& edge) {
  const double dx = edge.to.x - edge.from.x, dy = edge.to.y - edge.from.y;
  const double projection = ((p.x - edge.from.x) * dx + (p.y - edge.from.y) * dy) / (dx * dx + dy * dy);
  const double along = std::clamp(projection, 0.0, 1.0);
  return std::hypot(p.x - (edge.from.x + along * dx), p.y - (edge.from.y + along * dy));
}

}  // namespace

std::vector<uint32_t> DrawWindowIcon(int size) {
  const std::vector<Edge> edges = CubeEdges(size);
  const double halfWidth = LineWidth(size) / 2;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double nearest = size;
      for (const Edge& edge : edges) nearest = std::min(nearest, DistanceToEdge({x + 0.5, y + 0.5}, edge));
      // The share of the pixel the line covers, near enough for lines this simple.
      const double coverage = std::clamp(halfWidth + 0.5 - nearest, 0.0, 1.0);
      const auto level = static_cast<uint32_t>(std::lround(255 * coverage));
      pixels[static_cast<size_t>(y) * size + x] = 0xFF000000u | level * 0x010101u;
    }
  return pixels;
}

std::string WindowIconSvg() {
  const std::string size = std::to_string(kSvgSize);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
                    "\" viewBox=\"0 0 " + size + " " + size + "\">\n"
                    "  <rect width=\"" + size + "\" height=\"" + size + "\" fill=\"#000\"/>\n"
                    "  <path fill=\"none\" stroke=\"#fff\" stroke-width=\"" + std::to_string(int(LineWidth(kSvgSize))) +
                    "\" stroke-linecap=\"round\" d=\"";
  char step[96];
  for (const Edge& edge : CubeEdges(kSvgSize)) {
    std::snprintf(step, sizeof step, "M%.3f %.3fL%.3f %.3f", edge.from.x, edge.from.y, edge.to.x, edge.to.y);
    svg += step;
  }
  return svg + "\"/>\n</svg>\n";
}
