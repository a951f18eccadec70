// WorkerPool: two threads that run submitted work in submission order, for reading files ahead.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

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

  private:
    static void Post(std::function<void()> job);
};

}  // namespace engine
