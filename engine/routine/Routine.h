// Routines: C++20 coroutines owned by a Behaviour that wait on the game clock, the real clock,
// frames, physics steps, predicates or other routines.
//
//   Routine Blink() { while (true) { co_await Wait(0.5f); Toggle(); } }
//   StartCoroutine(Blink());
//
// A routine runs synchronously up to its first wait when started. A wait of 0 or less resumes on the
// next frame. Routines due in the same frame resume in the order they began waiting. A routine stops
// when its handle is stopped, when its behaviour stops all routines, or when the behaviour's object
// is deactivated or destroyed; a stopped routine's frame (and its locals) is destroyed.
#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/detail/SlotHeap.h"

namespace engine {

struct RoutineState;

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;         // the top-level routine this frame runs under
        std::coroutine_handle<> continuation;  // the awaiting parent, for nested routines

        // Frames come from the engine's slots (a battle starts thousands of short routines).
        static void* operator new(std::size_t size) { return detail::TakeSlot(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::GiveSlot(p, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once; the awaiting routine resumes when it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        return AwaitFrom(parent.promise().state, parent);
    }
    void await_resume() const noexcept {}

  private:
    std::coroutine_handle<> AwaitFrom(RoutineState* state, std::coroutine_handle<> parent) noexcept;
    Handle handle_;
};

// A handle to a started routine; empty when the start was refused. Copies refer to the same routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True while the routine has neither finished nor been stopped.
    bool running() const;
    explicit operator bool() const { return running(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

  private:
    std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, NextPhysicsStep, Until };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle root;
    std::coroutine_handle<> current;  // innermost suspended frame
    Behaviour* owner = nullptr;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
    // The wait it is suspended on.
    WaitKind wait = WaitKind::None;
    double due = 0;
    std::function<bool()> until;
    long long beganFrame = 0;
    long long beganStep = 0;
    unsigned long long seq = 0;

    void DestroyFrame();
};

// Awaitables (use with co_await inside a Routine).
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h.promise().state, h);
    }
    void await_resume() const noexcept {}
    void Suspend(RoutineState* state, std::coroutine_handle<> h);
};

// Game seconds (follows timeScale).
inline WaitAwaiter Wait(float seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
// Real seconds (ignores timeScale).
inline WaitAwaiter WaitReal(float seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Resumes right after the next physics step.
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::NextPhysicsStep, 0, {}};
}
// Checked once per frame, from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {WaitKind::Until, 0, [p = std::move(pred)] { return !p(); }};
}

// Resumes suspended routines; owned by the Engine.
class Scheduler {
  public:
    std::shared_ptr<RoutineState> Start(Behaviour* owner, Routine routine);
    // Marks the routine stopped; its frame is destroyed now, or as soon as it suspends if running.
    void Stop(const std::shared_ptr<RoutineState>& state);
    // Called by the loop.
    void ResumeFrameWaiters();
    void ResumePhysicsWaiters();
    void Clear();
    size_t waitingCount() const {
        return frameWaiters_.size() + timedWaiters_.size() + physicsWaiters_.size();
    }

    // Used by awaiters.
    void Enqueue(RoutineState* state);

  private:
    void Resume(const std::shared_ptr<RoutineState>& s);

    // A routine waiting for game seconds, by when it is due.
    struct Timed {
        double due;
        unsigned long long seq;
        std::shared_ptr<RoutineState> state;
    };
    static bool LaterDue(const Timed& a, const Timed& b);
    void DropStoppedTimed();

    std::vector<std::shared_ptr<RoutineState>> frameWaiters_;  // frames, real seconds, conditions
    std::vector<Timed> timedWaiters_;                          // a heap, earliest due on top
    size_t timedDropAt_ = 64;                                  // size at which stopped ones are dropped
    std::vector<std::shared_ptr<RoutineState>> physicsWaiters_;
    // Emptied lists kept for their room: the resume passes take them instead of new ones.
    std::vector<std::shared_ptr<RoutineState>> spareWaiters_, sparePhysics_, dueTimed_;
    std::vector<Timed> notYetTimed_;
    unsigned long long nextSeq_ = 1;
};

}  // namespace engine
