// Worker pool: every job's result or failure reaches its future, whatever thread ran it.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/WorkerPool.h"

using namespace engine;

namespace {

// Jobs go to the shared worker pool and come back through their futures, as a value or as the
// exception that was thrown. Each job also reports whether it ran away from the submitting thread.
TEST(WorkerPool, EveryJobsResultReachesItsFutureOffTheSubmittingThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::future<std::pair<int, bool>>> results;
    for (int i = 0; i < 40; ++i)
        results.push_back(WorkerPool::Submit([i, main] {
            return std::pair{i * i, std::this_thread::get_id() != main};
        }));
    for (int i = 0; i < 40; ++i) {
        auto [square, offMain] = results[static_cast<size_t>(i)].get();
        EXPECT_EQ(square, i * i);
        EXPECT_TRUE(offMain);
    }
}

TEST(WorkerPool, AJobThatThrowsHandsTheExceptionToItsFutureAndThePoolGoesOn) {
    auto failing = WorkerPool::Submit([]() -> int { throw std::runtime_error("bad table"); });
    // Submitted behind the throwing job, so its result shows that the exception stopped neither
    // the pool nor the work queued after it.
    auto next = WorkerPool::Submit([] { return std::string("next"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(next.get(), "next");
}

}  // namespace
