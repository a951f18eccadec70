// Turn: a body's ground heading, one step's turn toward its aim, and when that turn is known unmeasured.
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace legion {

// The ground heading (radians, atan2 of x over z) a world rotation faces; straight up or down reads as +z.
inline float FacingHeading(engine::Quat world) {
    engine::Vec3 fwd = world * engine::Vec3::forward();
    fwd.y = 0;
    if (fwd.Magnitude() <= 1e-5f) fwd = engine::Vec3::forward();
    return std::atan2(fwd.x, fwd.z);
}

// From the heading `cur` toward `goal` by at most maxTurn radians, the short way round. Within half a
// turn the remainder is the difference itself (exactly, ties included).
inline float TurnHeading(float cur, float goal, float maxTurn) {
    const float diff = goal - cur;
    const float delta = std::fabs(diff) <= engine::kPi ? diff : std::remainder(diff, 2 * engine::kPi);
    return cur + engine::mathf::Clamp(delta, -maxTurn, maxTurn);
}

// A rotation set from a heading within kFacingRange of zero faces that heading again to within
// kFacingSlack when measured (the round trip through the quaternion costs a few units in the last
// place; nearer the half turn the measure may come back on the other side).
inline constexpr double kFacingSlack = 1e-4;
inline constexpr double kFacingRange = 3.0;

// True when TurnHeading(cur, goal, maxTurn) is goal itself for every cur within kFacingSlack of `set`:
// the step stays short of the cap, and cur and goal lie on one side of zero within a factor of two, so
// goal - cur is exact and cur + (goal - cur) is goal. A body whose facing is the one it set then turns
// onto its aim without the facing being measured.
inline bool TurnsOntoGoal(float set, float goal, float maxTurn) {
    const double s = set, g = goal, e = kFacingSlack;
    if (!(std::fabs(s) <= kFacingRange) || !(std::fabs(g - s) + e < maxTurn)) return false;
    if (g > 0) return s - e >= g / 2 && s + e <= 2 * g;
    if (g < 0) return s + e <= g / 2 && s - e >= 2 * g;
    return false;
}

}  // namespace legion
