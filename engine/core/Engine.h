// Engine: owns the loaded scenes and runs the frame loop (physics steps, updates, routines, systems).
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Scheduler;

// Where an engine module (tweens, animators, services, input) hooks into the frame.
enum class SystemPhase {
    FrameStart,  // after the clocks advance, before physics steps (input, service callbacks)
    FixedStep,   // after each physics step's FixedUpdate, before routines waiting for that step
    Update,      // after Update and the frame's routines, before LateUpdate (animators)
    LateUpdate,  // after LateUpdate (tweens)
    FrameEnd,    // last, before destroyed objects are released
};

class Engine {
  public:
    // One engine at a time; creating one makes it current. Destroying it destroys every object.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Runs one frame of `realDeltaSeconds` real time: game time advances by it times timeScale
    // (clamped to the maximum delta), physics steps of 0.02 game seconds run until they catch up,
    // then Update, routines waiting for a frame or for seconds, Update systems, LateUpdate, LateUpdate
    // systems, due delayed destroys, FrameEnd systems, and the release of destroyed objects.
    void Tick(double realDeltaSeconds);
    // Headless runs: one frame of the fixed frame time (default 1/60 s).
    void Tick() { Tick(fixedFrameTime_); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) Tick();
    }
    // Runs frames until `seconds` of game time have passed (at least one frame), or until maxFrames.
    void RunGameSeconds(double seconds, int maxFrames = 1000000);
    double fixedFrameTime() const { return fixedFrameTime_; }
    void SetFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }
    bool insideTick() const { return insideTick_; }

    // Registers a system callback; lower `order` runs first within a phase. Returns an id.
    int AddSystem(SystemPhase phase, int order, std::function<void()> fn);
    void RemoveSystem(int id);

    Scheduler& scheduler() { return *scheduler_; }

    // Set by the app on quit; the loop owner stops ticking.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Internal state, defined only inside the engine's own sources.
    struct Impl;

  private:
    friend class EngineAccess;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Scheduler> scheduler_;
    double fixedFrameTime_ = 1.0 / 60.0;
    bool insideTick_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
