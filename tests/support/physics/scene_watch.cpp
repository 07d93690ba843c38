/*
 * Compares each frame's capture of the world with the one before and adds what it finds to the
 * watch. StartWatch must come first, as it takes the first capture and sizes the lists kept per
 * body. Bodies are matched by index alone, so the world has to keep its set of bodies and their
 * order while it is watched. The remaining functions only read the result.
 */
#include "tests/support/physics/scene_watch.h"

#include <algorithm>

namespace {

// Whatever has no mass is treated as the floor.
bool IsCube(const BodyState& state) { return state.mass > 0; }

struct Extent {
  Vec3 centre;
  PhysicsReal radius;
};

std::vector<Extent> Extents(const std::vector<BodyState>& states) {
  std::vector<Extent> extents;
  for (const BodyState& state : states) extents.push_back({Centre(state), BoundingRadius(state)});
  return extents;
}

}  // namespace

void StartWatch(SceneWatch& watch, const PhysicsWorld* world) {
  watch = SceneWatch{};
  watch.last = CaptureWorld(world);
  watch.bounced.assign(watch.last.size(), false);
  watch.lastMotionTime.assign(watch.last.size(), 0);
}

void WatchFrame(SceneWatch& watch, const PhysicsWorld* world, PhysicsReal step) {
  std::vector<BodyState> now = CaptureWorld(world);
  watch.time += step;
  const std::vector<Extent> before = Extents(watch.last);
  const std::vector<Extent> after = Extents(now);
  const size_t count = std::min(now.size(), watch.last.size());
  for (size_t i = 0; i < count; ++i) {
    if (!IsCube(now[i])) continue;
    // The speed limit becomes a distance for this step: at 0.02 s, a vertex must move more than
    // 0.0002 m.
    if (LargestVertexMove(watch.last[i], now[i]) > kRestSpeed * step) watch.lastMotionTime[i] = watch.time;
    if (after[i].centre.y - before[i].centre.y >= kBounceSpeed * step) watch.bounced[i] = true;
    for (size_t j = 0; j < count; ++j) {
      if (i == j) continue;
      // Bounding spheres that lie apart rule out an overlap, which spares distant pairs the costly
      // axis test.
      if (Length(after[i].centre - after[j].centre) <= after[i].radius + after[j].radius) {
        PhysicsReal& deepest = IsCube(now[j]) ? watch.deepestIntoCube : watch.deepestIntoFloor;
        deepest = std::max(deepest, PenetrationDepth(now[i], now[j]));
      }
      // A centre that went through j came within j's radius of it on the way.
      const PhysicsReal travel =
          Length(after[i].centre - before[i].centre) + Length(after[j].centre - before[j].centre);
      if (Length(before[i].centre - before[j].centre) <= before[j].radius + travel &&
          PassedThrough(before[i].centre, after[i].centre, watch.last[j], now[j]))
        ++watch.tunnellingEvents;
    }
  }
  watch.last = std::move(now);
}

bool IsLost(const BodyState& cube) { return Centre(cube).y < 0; }

int32_t LostCubes(const SceneWatch& watch) {
  return static_cast<int32_t>(
      std::count_if(watch.last.begin(), watch.last.end(), [](const BodyState& s) { return IsCube(s) && IsLost(s); }));
}

int32_t BouncedCubes(const SceneWatch& watch) {
  return static_cast<int32_t>(std::count(watch.bounced.begin(), watch.bounced.end(), true));
}

int32_t CubeCount(const SceneWatch& watch) {
  return static_cast<int32_t>(std::count_if(watch.last.begin(), watch.last.end(), IsCube));
}

PhysicsReal SettleTime(const SceneWatch& watch) {
  // Lost cubes are left out, as they may go on falling and would hold the time back from settling.
  // The result is 0 when no remaining cube has moved.
  PhysicsReal settled = 0;
  for (size_t i = 0; i < watch.last.size(); ++i)
    if (IsCube(watch.last[i]) && !IsLost(watch.last[i])) settled = std::max(settled, watch.lastMotionTime[i]);
  return settled;
}
