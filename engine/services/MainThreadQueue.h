// MainThreadQueue: callbacks posted from any thread, run on the main thread by the engine loop.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

using RequestId = uint64_t;  // 0 is never a valid id

// An instance class; Main() is the queue the engine loop pumps once per frame, and services use it.
// Tests may build their own queue and pump it by hand.
//
// Requests give every outside call exactly one answer: Begin() registers a request with a timeout and
// its error callback; Complete() hands over the success callback. Whichever comes first wins: a
// Complete after the timeout fired (or twice) returns false and drops its callback; a timeout never
// fires after a Complete. Nothing is delivered inside Begin, Complete or Post: callbacks run in a
// later Pump, on the thread that calls Pump.
class MainThreadQueue {
  public:
    static constexpr double kNoTimeout = std::numeric_limits<double>::infinity();

    static MainThreadQueue& Main();

    // Thread-safe. Runs `fn` in the next Pump (callbacks posted during a Pump wait for the one after).
    void Post(std::function<void()> fn);

    // Thread-safe. Starts a request that times out `timeoutSeconds` of real time after the latest Pump
    // (or after the first Pump when none has run yet); on timeout `onTimeout` runs in that Pump.
    RequestId Begin(double timeoutSeconds, std::function<void()> onTimeout);
    // Thread-safe. Delivers `deliver` in a later Pump if the request is still pending; false otherwise.
    bool Complete(RequestId id, std::function<void()> deliver);
    // Thread-safe. Drops a pending request without delivering anything; false when not pending.
    bool Cancel(RequestId id);

    // Main thread. Runs the callbacks posted before this call (in posting order), then fires the
    // timeouts due at `nowRealSeconds` (in the order the requests began).
    void Pump(double nowRealSeconds);

    // Real time given to the latest Pump (0 before the first).
    double Now() const;
    size_t PendingRequests() const;
    // Drops every posted callback and pending request (tests, shutdown).
    void Clear();

  private:
    struct Request {
        double timeout = 0;
        double deadline = 0;
        bool hasDeadline = false;
        std::function<void()> onTimeout;
    };

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::map<RequestId, Request> pending_;  // ordered by id = order of Begin
    RequestId nextId_ = 1;
    double now_ = 0;
    bool pumped_ = false;
};

}  // namespace engine
