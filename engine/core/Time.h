// Time: the game clock (scaled by timeScale), the real clock, and the fixed physics step.
#pragma once

namespace engine {

namespace timedetail {
// The current engine's game clock, read in line by the hot getters (the engine owns it).
struct Clock {
    static constexpr double kFixedDelta = 0.02;
    double time = 0, deltaTime = 0;
    long long fixedSteps = 0;
    bool inFixed = false;
};
inline const Clock* current = nullptr;
}  // namespace timedetail

class Time {
  public:
    // Game time in seconds. Inside a physics step this is the step's time (as fixedTime).
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble() {
        const timedetail::Clock* c = timedetail::current;
        if (!c) return 0;
        return c->inFixed ? static_cast<double>(c->fixedSteps) * timedetail::Clock::kFixedDelta : c->time;
    }
    // Game seconds of this frame (inside a physics step: the fixed step).
    static float deltaTime() {
        const timedetail::Clock* c = timedetail::current;
        if (!c) return 0;
        return c->inFixed ? static_cast<float>(timedetail::Clock::kFixedDelta)
                          : static_cast<float>(c->deltaTime);
    }
    // Real seconds since the engine started and of this frame, ignoring timeScale.
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float unscaledDeltaTime();
    // Game time of the current or last physics step, and its length (0.02 s).
    static float fixedTime();
    static float fixedDeltaTime() { return static_cast<float>(timedetail::Clock::kFixedDelta); }
    // Scale of game time against real time; 0 stops game time and physics steps.
    static float timeScale();
    static void SetTimeScale(float scale);
    // Frames ticked so far, and physics steps run so far.
    static int frameCount();
    static long long fixedStepCount();
    // True while physics steps (FixedUpdate) run.
    static bool inFixedTimeStep();
    // Longest game time one frame may advance (larger real gaps are clamped), default 1/3 s.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
