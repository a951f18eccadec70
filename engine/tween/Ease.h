// Easing curves: map a tween's linear progress in [0, 1] to its eased progress.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InOutExpo,
    OutBack,
    OutElastic,
};

// The ease a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1] (t is clamped). Every curve gives exactly 0 at 0 and 1 at 1;
// OutBack and OutElastic overshoot 1 in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
