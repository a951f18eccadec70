// Debug log: lines held back on one thread are written later, in order, and other threads' lines pass.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

using namespace engine;

namespace {

// Records what the debug log hands to its listener and compares it with what a LogHold kept back.
// A hold catches lines of its own thread while it is in scope, Take hands them over, and Replay
// sends them on to the listener. Console level and listener are shared by the whole process, so
// each test sets them and puts them back.
class DebugTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Debug::SetConsoleLevel(LogLevel::Error);
        Debug::SetListener([this](LogLevel level, std::string_view msg) { seen.emplace_back(level, msg); });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        Debug::SetListener(nullptr);
        Debug::SetConsoleLevel(LogLevel::Log);
    }
    // Has no lock, so tests join a logging thread before anything else logs.
    std::vector<std::pair<LogLevel, std::string>> seen;
};

using Lines = std::vector<std::pair<LogLevel, std::string>>;

TEST_F(DebugTest, HeldLinesAreWrittenOnReplayInTheirOrderWithTheirLevels) {
    std::vector<LogLine> held;
    {
        LogHold hold;
        Debug::LogWarning("w {}", 1);
        Debug::Log("plain");
        Debug::LogError("e");
        // Taken inside the block, because the hold is gone after the brace; the lines live on in
        // held.
        held = hold.Take();
    }
    EXPECT_TRUE(seen.empty());
    Debug::Replay(held);
    EXPECT_EQ(seen, (Lines{{LogLevel::Warning, "w 1"}, {LogLevel::Log, "plain"}, {LogLevel::Error, "e"}}));
}

TEST_F(DebugTest, TheInnermostHoldTakesTheLinesAndTheOuterResumesAfterIt) {
    LogHold outer;
    Debug::Log("a");
    std::vector<LogLine> inner;
    {
        LogHold hold;
        Debug::Log("b");
        inner = hold.Take();
    }
    // The inner hold has ended, so this line goes to the outer one again, behind "a".
    Debug::Log("c");
    std::vector<LogLine> rest = outer.Take();
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].text, "b");
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].text, "a");
    EXPECT_EQ(rest[1].text, "c");
    EXPECT_TRUE(seen.empty());
}

TEST_F(DebugTest, AHoldOnAWorkerLeavesTheOtherThreadsLinesAlone) {
    std::vector<LogLine> held;
    std::thread worker([&] {
        LogHold hold;
        Debug::LogWarning("from the worker");
        held = hold.Take();
    });
    // The join makes held ready to read and fixes the order of the lines that follow.
    worker.join();
    Debug::LogWarning("from the main thread");
    // After the hold ends, the worker's thread writes again.
    std::thread([] { Debug::LogError("worker, no hold"); }).join();
    EXPECT_EQ(seen,
              (Lines{{LogLevel::Warning, "from the main thread"}, {LogLevel::Error, "worker, no hold"}}));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].text, "from the worker");
}

}  // namespace
