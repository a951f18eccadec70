// WorkerPool: two threads that run submitted work in submission order, for reading files ahead.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

// A result worked out on a worker thread and the log lines the work wrote, held back for whoever
// takes the result to write (Debug::Replay) where the work used to be done.
template <class R>
struct HeldResult {
    R value;
    std::vector<LogLine> log;
};

// Runs self-contained work off the main thread: jobs are taken in the order they were submitted by
// two threads that live until the program ends. A job must touch nothing the main thread uses while
// it runs (scenes, objects, caches); it hands its result back through the future, and whoever takes
// the result writes its held log lines (LogHold). Few threads, so that a burst of jobs at a scene
// build does not crowd out the main thread on a busy machine. Thread-safe.
class WorkerPool {
  public:
    // Queues fn and returns the future of its result. Throws std::system_error when no thread can be
    // started, as std::async does. A job still queued when the program ends is dropped (its future
    // reports a broken promise).
    template <class F>
    static auto Submit(F&& fn) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
        using R = std::invoke_result_t<std::decay_t<F>>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(fn));
        std::future<R> result = task->get_future();
        Post([task] { (*task)(); });
        return result;
    }

    // Submit with the job's log lines held back (LogHold) and handed over beside its result. Empty
    // when no thread can be started: the caller then does the work on its own thread.
    template <class F>
    static auto SubmitHeld(F&& fn)
        -> std::optional<std::future<HeldResult<std::invoke_result_t<std::decay_t<F>>>>> {
        using R = std::invoke_result_t<std::decay_t<F>>;
        try {
            return Submit([fn = std::forward<F>(fn)]() mutable {
                LogHold hold;
                R value = fn();
                return HeldResult<R>{std::move(value), hold.Take()};
            });
        } catch (const std::system_error&) {
            return std::nullopt;
        }
    }

  private:
    static void Post(std::function<void()> job);
};

}  // namespace engine
