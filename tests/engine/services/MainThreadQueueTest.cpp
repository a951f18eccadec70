// Tests of MainThreadQueue: ordering, no delivery inside calls, exactly one answer per request.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/services/MainThreadQueue.h"

namespace engine {
namespace {

// A private queue and a log of what ran.
class QueueTest : public ::testing::Test {
  protected:
    // The returned callback keeps its own copy of the text but only a pointer to the fixture, so
    // it may run only while the fixture lives. GoogleTest builds a fresh fixture for each test, so
    // the log starts empty.
    std::function<void()> Note(std::string what) {
        return [this, what] { log_.push_back(what); };
    }
    MainThreadQueue queue_;
    std::vector<std::string> log_;
};

TEST_F(QueueTest, PostedCallbacksRunInOrderAtTheNextPump) {
    queue_.Post(Note("a"));
    queue_.Post(Note("b"));
    EXPECT_TRUE(log_.empty());
    queue_.Pump(0.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(QueueTest, CallbacksPostedDuringPumpWaitForTheNextOne) {
    queue_.Post([this] {
        log_.push_back("first");
        queue_.Post(Note("nested"));
    });
    queue_.Pump(0.0);
    // "nested" was posted while this pump was running. A pump that drained the queue until it was
    // empty would have logged both by now, and a callback that posts itself again would never let
    // it return.
    EXPECT_EQ(log_, (std::vector<std::string>{"first"}));
    queue_.Pump(0.1);
    EXPECT_EQ(log_, (std::vector<std::string>{"first", "nested"}));
}

TEST_F(QueueTest, CompletionIsDeliveredLaterNotInsideTheCall) {
    // Sets the queue's time before the request begins: with a limit of 5.0 from time 0, the pump
    // at 10.0 is well past the deadline.
    queue_.Pump(0.0);
    RequestId id = queue_.Begin(5.0, Note("timeout"));
    EXPECT_TRUE(queue_.Complete(id, Note("ok")));
    EXPECT_TRUE(log_.empty());
    queue_.Pump(0.1);
    EXPECT_EQ(log_, (std::vector<std::string>{"ok"}));
    queue_.Pump(10.0);  // the timeout never fires after completion
    EXPECT_EQ(log_, (std::vector<std::string>{"ok"}));
    // The id was used up by the first Complete, so this one is refused and its callback is
    // dropped.
    EXPECT_FALSE(queue_.Complete(id, Note("again")));
    queue_.Pump(10.1);
    EXPECT_EQ(log_, (std::vector<std::string>{"ok"}));
}

TEST_F(QueueTest, TimeoutWinsOverALateCompletion) {
    queue_.Pump(1.0);
    RequestId id = queue_.Begin(2.0, Note("timeout"));
    // Begun at 1.0 with a limit of 2.0, the request is due at 3.0. At 2.9 it still waits, and a
    // pump at exactly 3.0 counts as expired.
    queue_.Pump(2.9);
    EXPECT_TRUE(log_.empty());
    queue_.Pump(3.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"timeout"}));
    EXPECT_FALSE(queue_.Complete(id, Note("late")));
    queue_.Pump(3.1);
    EXPECT_EQ(log_, (std::vector<std::string>{"timeout"}));
    EXPECT_EQ(queue_.PendingRequests(), 0u);
}

TEST_F(QueueTest, RequestBegunBeforeFirstPumpTimesOutFromThatPump) {
    queue_.Begin(1.0, Note("timeout"));
    // The limit counts from this pump, giving 100.0 + 1.0 = 101.0. Counted from zero it would
    // already have expired here.
    queue_.Pump(100.0);
    EXPECT_TRUE(log_.empty());
    queue_.Pump(101.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"timeout"}));
}

TEST_F(QueueTest, TimeoutsFireInBeginOrderAfterPostedCallbacks) {
    queue_.Pump(0.0);
    queue_.Begin(1.0, Note("t1"));
    queue_.Begin(0.5, Note("t2"));
    RequestId cancelled = queue_.Begin(0.5, Note("t3"));
    EXPECT_TRUE(queue_.Cancel(cancelled));
    queue_.Post(Note("posted"));
    // Both remaining requests are due in this pump. "t2" has the earlier deadline (0.5 against
    // 1.0) yet runs second, because the order is that of the Begin calls.
    queue_.Pump(1.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"posted", "t1", "t2"}));
}

TEST_F(QueueTest, CompletionsFromWorkerThreadsAreEachDeliveredOnce) {
    queue_.Pump(0.0);
    constexpr int kRequests = 200;
    std::vector<RequestId> ids;
    for (int i = 0; i < kRequests; ++i)
        ids.push_back(queue_.Begin(MainThreadQueue::kNoTimeout, Note("timeout")));
    // A plain int is enough: the workers only hand over callbacks, and the increments run inside
    // Pump on this thread.
    int delivered = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        // Every worker tries to complete every request: only one may win each.
        workers.emplace_back([&] {
            for (RequestId id : ids) queue_.Complete(id, [&delivered] { ++delivered; });
        });
    }
    // Every Complete call has returned before the pump, so one pump delivers all winners: 800
    // attempts on 200 ids, 200 deliveries.
    for (auto& t : workers) t.join();
    queue_.Pump(1e9);
    EXPECT_EQ(delivered, kRequests);
    EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace engine
