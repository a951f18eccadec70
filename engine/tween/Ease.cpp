// The easing formulas (the classic Penner set).
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
// Turns linear progress into eased progress with one closed formula per curve and no state. Both
// ends are settled before the switch, so a formula only sees t strictly between 0 and 1 and need
// not be exact at the ends.
constexpr float kPiF = 3.14159265358979323846f;
// Overshoot of OutBack: about 10 % past the end value.
constexpr float kBack = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also maps NaN to the start
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPiF * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPiF * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPiF * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 0.875,
            // meeting at 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
        case Ease::InOutExpo:
            // Near t = 0 this tends to about 0.0005, not 0; the early return supplies the exact
            // start.
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::OutBack: {
            float u = t - 1.0f;
            // At t = 0.5, u is -0.5 and the result is about 1.088, already past the end.
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPiF / 3.0f)) + 1.0f;
    }
    // Reached only for a value outside the enumerators, which then runs linearly.
    return t;
}

}  // namespace engine
