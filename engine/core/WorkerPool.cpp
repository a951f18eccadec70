// WorkerPool: the queue and its two threads, started on the first job.
#include "engine/core/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr int kThreads = 2;

class Pool {
  public:
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            jobs_.clear();  // a job not begun is dropped: the program is ending
        }
        ready_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Post(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        // Started here, under the lock: a failure to start throws before the job is queued.
        while (threads_.size() < kThreads) threads_.emplace_back([this] { Run(); });
        jobs_.push_back(std::move(job));
        ready_.notify_one();
    }

  private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

}  // namespace

void WorkerPool::Post(std::function<void()> job) {
    static Pool pool;
    pool.Post(std::move(job));
}

}  // namespace engine
