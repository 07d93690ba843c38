// The limits substepping keeps to, as plain numbers: no Bullet here, so the library's tests can
// work out from them what an update does, and a new limit fails only the tests about it.
#pragma once

namespace newton {

// Substeps never run longer than 1/120 s: the rate a resting pile keeps.
constexpr double kCoarseSubstepRate = 120;
// Nor shorter than 1/2000 s, which bounds the substeps of one update.
constexpr double kFinestSubstepRate = 2000;
// Within those limits, no two bodies close on each other by more than this in one
// substep, at the velocities and accelerations the update starts with. Boxes meet only
// once they overlap, so this bounds how deep an impact sinks in.
constexpr double kLongestSubstepApproach = 0.015;
// One update simulates at most this long; the rest of a longer step is dropped, so a
// stall of the caller costs a bounded amount of work.
constexpr double kLongestUpdate = 0.25;

}  // namespace newton
