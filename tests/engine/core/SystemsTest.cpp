// Engine systems: phase and order within a frame, removal, and systems added while a pass runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class SystemsTest : public EngineTest {
  protected:
    // A system that logs its name each time it runs.
    int Add(SystemPhase phase, int order, std::string name) {
        return eng->AddSystem(phase, order, [this, name] { ran.push_back(name); });
    }
    std::vector<std::string> ran;
};

TEST_F(SystemsTest, RunByPhaseThenOrderAndStopOnceRemoved) {
    Add(SystemPhase::FrameEnd, 0, "end");
    Add(SystemPhase::Update, 5, "update5");
    const int gone = Add(SystemPhase::Update, 1, "update1");
    Add(SystemPhase::FrameStart, 9, "start");
    Add(SystemPhase::LateUpdate, -1, "late");
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"start", "update1", "update5", "late", "end"}));
    ran.clear();
    eng->RemoveSystem(gone);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"start", "update5", "late", "end"}));
}

// A system added by a running one joins from the next pass (a later phase of the same frame is one),
// wherever its phase and order put it; the running one and those after it still run once in this pass.
TEST_F(SystemsTest, OneAddedDuringAPassRunsFromTheNextPass) {
    struct Case {
        const char* name;
        SystemPhase phase;
        int order;
        std::vector<std::string> thisFrame, nextFrame;
    };
    const Case cases[] = {
        {"ahead of the running one",
         SystemPhase::Update,
         0,
         {"first", "adder", "after", "late"},
         {"first", "added", "adder", "after", "late"}},
        {"after the running one",
         SystemPhase::Update,
         20,
         {"first", "adder", "after", "late"},
         {"first", "adder", "after", "added", "late"}},
        {"in an earlier phase",
         SystemPhase::FrameStart,
         0,
         {"first", "adder", "after", "late"},
         {"added", "first", "adder", "after", "late"}},
        {"in a later phase of the frame",
         SystemPhase::LateUpdate,
         -5,
         {"first", "adder", "after", "added", "late"},
         {"first", "adder", "after", "added", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ids;
        ran.clear();
        ids.push_back(Add(SystemPhase::Update, -10, "first"));
        bool added = false;
        ids.push_back(eng->AddSystem(SystemPhase::Update, 10, [&] {
            ran.push_back("adder");
            if (added) return;
            added = true;
            ids.push_back(Add(c.phase, c.order, "added"));
        }));
        ids.push_back(Add(SystemPhase::Update, 10, "after"));
        ids.push_back(Add(SystemPhase::LateUpdate, 0, "late"));
        Step();
        EXPECT_EQ(ran, c.thisFrame);
        ran.clear();
        Step();
        EXPECT_EQ(ran, c.nextFrame);
        for (int id : ids) eng->RemoveSystem(id);
    }
}

}  // namespace
