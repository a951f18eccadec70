// Routine resumption: clocks and time scales, ordering, nesting, stopping and ownership.
#include <gtest/gtest.h>

#include "engine/routine/Routine.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Drives coroutines through the engine's frame loop and judges them by what they append to a
// shared log. SetUp makes one Host for each test. A test starts routines on it, which run at once
// up to their first wait, then moves time on with Step, Frames or RunGameSeconds and compares the
// log. The order of entries matters as much as their presence, since it shows which waiter resumed
// first. Routines receive the Host as a parameter, so their frames hold the pointer themselves.
class Host : public Behaviour {
  public:
    std::vector<std::string> log;
};

class RoutineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// The tag is taken by value so that the coroutine frame owns a copy; a reference would dangle once
// the caller's temporary string is gone, long before the wait ends.
Routine WaitGame(Host* h, float s, std::string tag) {
    co_await Wait(s);
    h->log.push_back(tag);
}

TEST_F(RoutineTest, StartingRunsSynchronouslyToTheFirstWait) {
    auto r = [](Host* h) -> Routine {
        h->log.push_back("before");
        co_await NextFrame();
        h->log.push_back("after");
    };
    host->StartCoroutine(r(host));
    // No frame has passed yet, so "before" can only have been logged inside StartCoroutine itself.
    EXPECT_EQ(host->log, (std::vector<std::string>{"before"}));
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, ZeroOrNegativeWaitsResumeOnTheNextFrame) {
    host->StartCoroutine(WaitGame(host, 0.0f, "zero"));
    host->StartCoroutine(WaitGame(host, -1.0f, "negative"));
    // Even a wait of zero or less suspends; neither routine may run on inside StartCoroutine.
    EXPECT_TRUE(host->log.empty());
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"zero", "negative"}));
}

TEST_F(RoutineTest, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    struct Case {
        float scale;
        // Frames until 1 game second has passed, or -1 for never. At scale 1.8 a frame adds 1.8/60
        // = 0.03 s, so 33 frames give 0.99 and the 34th gives 1.02.
        int framesForOneGameSecond;  // at 1/60 s real frames
    };
    for (Case c : {Case{1.0f, 60}, Case{1.8f, 34}, Case{0.0f, -1}}) {
        SCOPED_TRACE(c.scale);
        host->log.clear();
        Time::SetTimeScale(c.scale);
        host->StartCoroutine(WaitGame(host, 1.0f, "game"));
        auto real = [](Host* h) -> Routine {
            co_await WaitReal(1.0f);
            h->log.push_back("real");
        };
        host->StartCoroutine(real(host));
        int gameFrame = -1, realFrame = -1;
        for (int f = 1; f <= 120; ++f) {
            Step();
            // The log keeps its entries, so the check for a negative value makes this hold the
            // first frame that showed the tag. At scale 0 it stays -1 through all 120 frames.
            if (gameFrame < 0 && std::count(host->log.begin(), host->log.end(), "game")) gameFrame = f;
            if (realFrame < 0 && std::count(host->log.begin(), host->log.end(), "real")) realFrame = f;
        }
        EXPECT_EQ(gameFrame, c.framesForOneGameSecond);
        EXPECT_NEAR(realFrame, 60, 1);
        // At scale 0 the game routine is still waiting here; stopping it keeps it from logging
        // into any case added after it.
        host->StopAllCoroutines();
    }
}

TEST_F(RoutineTest, PhysicsStepsPerRealSecondGrowWithTheTimeScale) {
    for (float scale : {1.0f, 1.3f, 1.8f}) {
        Time::SetTimeScale(scale);
        long long before = Time::fixedStepCount();
        Frames(60);
        long long steps = Time::fixedStepCount() - before;
        // 60 frames are one real second, and physics makes 50 steps per game second: about 50, 65
        // and 90 steps for the three scales. The margin of one step allows for time left over at
        // either end.
        EXPECT_NEAR(static_cast<double>(steps), 50.0 * scale, 1.0) << scale;
    }
    Time::SetTimeScale(0);
    long long before = Time::fixedStepCount();
    Frames(60);
    EXPECT_EQ(Time::fixedStepCount(), before);
}

TEST_F(RoutineTest, RoutinesDueTogetherResumeInTheOrderTheyBeganWaiting) {
    // The three waits are equally long and begin in the same frame, so their due times cannot
    // decide the order; only the order of starting can.
    for (const char* tag : {"a", "b", "c"}) host->StartCoroutine(WaitGame(host, 0.5f, tag));
    eng->RunGameSeconds(1.0);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b", "c"}));
}

// Waiters of every kind that come due in one frame resume in the order they began waiting, whatever
// their clocks say; one stopped by an earlier one in that frame does not resume.
TEST_F(RoutineTest, MixedWaitersDueInOneFrameResumeInTheOrderTheyBeganWaiting) {
    bool flag = true;
    RoutineHandle stopped;
    auto seconds = [](Host* h, float s, std::string tag, RoutineHandle* stop) -> Routine {
        co_await Wait(s);
        h->log.push_back(tag);
        // The handle is read through the pointer only after the wait, by which time the test has
        // filled it in. Passing it by value would copy the still empty handle.
        if (stop) h->StopCoroutine(*stop);
    };
    auto real = [](Host* h) -> Routine {
        co_await WaitReal(0.2f);
        h->log.push_back("real 0.2");
    };
    auto until = [](Host* h, bool* f) -> Routine {
        co_await WaitUntil([f] { return *f; });
        h->log.push_back("until");
    };
    auto frame = [](Host* h) -> Routine {
        co_await NextFrame();
        h->log.push_back("next frame");
    };
    host->StartCoroutine(seconds(host, 0.3f, "game 0.3", &stopped));
    host->StartCoroutine(until(host, &flag));
    host->StartCoroutine(seconds(host, 0.1f, "game 0.1", nullptr));
    host->StartCoroutine(real(host));
    stopped = host->StartCoroutine(seconds(host, 0.05f, "stopped", nullptr));
    host->StartCoroutine(frame(host));
    // One long frame makes every waiter due at once. Sorted by due time, "stopped" (0.05 s) would
    // run before "game 0.3" could stop it, so its absence from the log also proves the order.
    Step(0.32);
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"game 0.3", "until", "game 0.1", "real 0.2", "next frame"}));
}

// Routines stopped while they wait for game seconds do not pile up in the scheduler.
TEST_F(RoutineTest, StoppedSecondWaitersAreDropped) {
    for (int frame = 0; frame < 50; ++frame) {
        for (int i = 0; i < 100; ++i)
            host->StopCoroutine(host->StartCoroutine(WaitGame(host, 1000, "never")));
        Step();
        // 5000 routines are stopped in all, and none would come due for 1000 s. The limit of 300
        // leaves room for stopped entries to be dropped a little later, but not for them to build
        // up.
        EXPECT_LT(eng->scheduler().waitingCount(), 300u);
    }
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, NextPhysicsStepResumesAfterEachStep) {
    auto r = [](Host* h) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await NextPhysicsStep();
            h->log.push_back(std::to_string(Time::fixedStepCount()));
        }
    };
    host->StartCoroutine(r(host));
    Step(0.05);  // two physics steps in one frame
    // At 0.02 s a step, 0.05 s gives two steps and leaves 0.01 s. Resuming once a frame instead of
    // once a step would have logged only "2". The next 0.02 s makes 0.03 s, enough for one more
    // step.
    EXPECT_EQ(host->log, (std::vector<std::string>{"1", "2"}));
    Step(0.02);
    EXPECT_EQ(host->log, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(RoutineTest, NestedRoutinesAndWaitUntil) {
    bool flag = false;
    auto child = [](Host* h) -> Routine {
        co_await Wait(0.1f);
        h->log.push_back("child");
    };
    // This lambda captures by reference, and a coroutine frame does not copy the closure. The
    // named variable keeps the closure alive until the routine has ended; a temporary lambda would
    // not.
    auto parent = [&](Host* h) -> Routine {
        // Awaiting a Routine holds the parent until the child has finished, so "child" is logged
        // first.
        co_await child(h);
        h->log.push_back("parent");
        co_await WaitUntil([&] { return flag; });
        h->log.push_back("flag");
    };
    host->StartCoroutine(parent(host));
    eng->RunGameSeconds(0.5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"child", "parent"}));
    flag = true;
    Step();
    EXPECT_EQ(host->log.back(), "flag");
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StoppingOneRoutineDestroysItsFrameAndLeavesOthers) {
    // Counts live coroutine frames: a local of the routine is destroyed with its frame, whether
    // the routine finishes or is stopped while waiting.
    struct Probe {
        int* alive;
        explicit Probe(int* a) : alive(a) { ++*alive; }
        ~Probe() { --*alive; }
    };
    int alive = 0;
    auto r = [](Host* h, int* a, std::string tag) -> Routine {
        Probe p(a);
        co_await Wait(1.0f);
        h->log.push_back(tag);
    };
    RoutineHandle one = host->StartCoroutine(r(host, &alive, "one"));
    host->StartCoroutine(r(host, &alive, "two"));
    EXPECT_EQ(alive, 2);
    host->StopCoroutine(one);
    EXPECT_FALSE(one.running());
    // Checked without a Step in between: StopCoroutine destroys the frame at once, not in the next
    // frame.
    EXPECT_EQ(alive, 1);
    eng->RunGameSeconds(1.5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"two"}));
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    auto r = [](Host* h) -> Routine {
        co_await Wait(0.1f);
        // Destroy must take effect later, because the next line still uses h and the frame itself
        // belongs to the object being destroyed.
        Destroy(h->gameObject());
        h->log.push_back("still running until the next wait");
        co_await NextFrame();
        h->log.push_back("never");
    };
    Ref<GameObject> ref(host->gameObject());
    auto* raw = host;
    raw->StartCoroutine(r(raw));
    eng->RunGameSeconds(0.2);
    // The host is gone by now, so its log cannot be read; the Ref, which compares equal to null
    // once its object is destroyed, is what the test can still look at.
    EXPECT_EQ(ref, nullptr);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartCoroutine(WaitGame(host, 0.1f, "x"));
    // A refused start still returns a handle, one that is not running, so callers can test the
    // result.
    EXPECT_FALSE(h.running());
}

}  // namespace
