// MainThreadQueue: one mutex guards the queue and the requests; callbacks run outside it.
#include "engine/services/MainThreadQueue.h"

namespace engine {

// Hands callbacks from any thread to the thread that calls Pump. Post and Complete append to one
// list, while Begin files a request that either Complete, Cancel or a due timeout removes from the
// map; whoever removes it first decides the outcome. Time moves only when Pump is given a new
// value.
MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(fn));
}

RequestId MainThreadQueue::Begin(double timeoutSeconds, std::function<void()> onTimeout) {
    std::lock_guard lock(mutex_);
    RequestId id = nextId_++;
    Request& r = pending_[id];
    r.timeout = timeoutSeconds;
    r.onTimeout = std::move(onTimeout);
    if (pumped_) {
        // Counted from the latest Pump, not from the call: pumped at 100 with a timeout of 15
        // gives 115.
        r.deadline = now_ + timeoutSeconds;
        r.hasDeadline = true;
    }
    return id;
}

bool MainThreadQueue::Complete(RequestId id, std::function<void()> deliver) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(id);
    if (it == pending_.end()) return false;
    pending_.erase(it);
    if (deliver) posted_.push_back(std::move(deliver));
    return true;
}

bool MainThreadQueue::Cancel(RequestId id) {
    std::lock_guard lock(mutex_);
    return pending_.erase(id) > 0;
}

void MainThreadQueue::Pump(double nowRealSeconds) {
    std::vector<std::function<void()>> run;
    std::vector<std::function<void()>> timeouts;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the list, so callbacks posted while these run wait for the next Pump.
        run.swap(posted_);
        now_ = nowRealSeconds;
        pumped_ = true;
        for (auto it = pending_.begin(); it != pending_.end();) {
            Request& r = it->second;
            if (!r.hasDeadline) {  // begun before the first pump: its clock starts now
                r.deadline = now_ + r.timeout;
                r.hasDeadline = true;
            }
            // A kNoTimeout request has an infinite deadline, so it stays until completed,
            // cancelled or cleared.
            if (r.deadline <= now_) {
                timeouts.push_back(std::move(r.onTimeout));
                // Erased before any callback runs, so a Complete from one of them returns false
                // for a timed-out request.
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: callbacks post, begin and complete freely.
    for (auto& fn : run) fn();
    for (auto& fn : timeouts) {
        if (fn) fn();
    }
}

double MainThreadQueue::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

size_t MainThreadQueue::PendingRequests() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    posted_.clear();
    pending_.clear();
}

}  // namespace engine
