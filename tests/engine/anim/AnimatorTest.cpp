// Animator: controller loading, event timing with speed and pause, triggers, idle/walk, loops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

constexpr const char* kKnight = R"({
  "name": "Knight",
  "parameters": [
    {"name": "isWalk", "type": "bool", "default": false},
    {"name": "AttackF1", "type": "float", "default": 1.0}
  ],
  "clips": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Walk", "length": 0.8, "loop": true,
     "events": [{"time": 0.6, "function": "FootStep", "int": 1}, {"time": 0.2, "function": "FootStep", "int": 0}]},
    {"name": "Attack", "length": 0.9,
     "events": [{"time": 0.0, "function": "Swing"}, {"time": 0.45, "function": "Hit", "int": 7},
                {"time": 0.9, "function": "AttackEnd"}]},
    {"name": "Burst", "length": 0.3,
     "events": [{"time": 0.05, "function": "Shot", "int": 1}, {"time": 0.1, "function": "Shot", "int": 2},
                {"time": 0.15, "function": "Shot", "int": 3}]},
    {"name": "Die", "length": 1.2}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Walk", "clip": "Walk"},
    {"name": "Attack", "clip": "Attack", "trigger": "Attack", "speedParameter": "AttackF1"},
    {"name": "Skill", "clip": "Burst", "trigger": "Skill"},
    {"name": "Die", "clip": "Die", "trigger": "Die", "holdAtEnd": true}
  ],
  "defaultState": "Idle",
  "walkState": "Walk",
  "walkBool": "isWalk"
})";

// Records "<name>:<arg>@<frame>" for every event it receives.
class EventLog : public Behaviour, public IAnimationEvents {
  public:
    std::vector<std::string> events;
    std::function<void(std::string_view)> onEvent;
    bool OnAnimationEvent(std::string_view name, int arg) override {
        events.push_back(std::string(name) + ":" + std::to_string(arg) + "@" +
                         std::to_string(Time::frameCount()));
        if (onEvent) onEvent(name);
        return true;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.substr(0, e.find('@')));
        return out;
    }
};

class AnimatorTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = AnimatorController::FromJson(kKnight, "knight.json");
        ASSERT_TRUE(controller);
        obj = GameObject::Create("knight");
        receiver = obj->AddComponent<EventLog>();
        anim = obj->AddComponent<Animator>();
        anim->SetController(controller);
    }
    // 1/60 s frames until `seconds` of game time have passed at time scale 1.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    std::shared_ptr<AnimatorController> controller;
    GameObject* obj = nullptr;
    EventLog* receiver = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ControllerLoadsClipsStatesAndDefaults) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim->GetClipLength("Attack"), 0.9f);
    EXPECT_FLOAT_EQ(anim->GetFloat("AttackF1"), 1.0f);
    EXPECT_EQ(anim->GetClipLength("Missing"), 0.0f);
    const AnimationClip* walk = controller->FindClip("Walk");
    ASSERT_TRUE(walk);
    ASSERT_EQ(walk->events.size(), 2u);
    EXPECT_EQ(walk->events[0].intParameter, 0);  // sorted by time
}

TEST_F(AnimatorTest, BadEntriesAreSkippedAndUnusableControllersRefused) {
    auto c = AnimatorController::FromJson(R"({
      "clips": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "Late"}, {"time": 0.5, "function": "Ok"}]},
                {"name": "B", "length": "long"}, {"name": "A", "length": 2}],
      "states": [{"name": "S", "clip": "A"}, {"name": "T", "clip": "B"}],
      "defaultState": "S"})",
                                          "bad.json");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->animationClips.size(), 1u);
    EXPECT_EQ(c->animationClips[0].events.size(), 1u);
    EXPECT_EQ(c->states.size(), 1u);
    EXPECT_FLOAT_EQ(c->GetClipLength("A"), 1.0f);

    EXPECT_FALSE(AnimatorController::FromJson("{not json", "broken.json"));
    EXPECT_FALSE(
        AnimatorController::FromJson(R"({"clips": [], "states": [], "defaultState": "Idle"})", "empty.json"));
    EXPECT_FALSE(AnimatorController::LoadFile("/nonexistent/dir/none.json"));
}

TEST_F(AnimatorTest, LoadsFromAFile) {
    auto dir = std::filesystem::temp_directory_path() / ("legion_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "knight.json").string();
    std::ofstream(path) << kKnight;
    auto c = AnimatorController::LoadFile(path);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "Knight");
    EXPECT_EQ(c->states.size(), 5u);

    AnimatorController::SetAssetDirectory(dir.string());
    auto shared = AnimatorController::FromAssets("knight");
    EXPECT_TRUE(shared);
    EXPECT_EQ(AnimatorController::FromAssets("knight"), shared);  // loaded once
    EXPECT_FALSE(AnimatorController::FromAssets("missing"));
    EXPECT_FALSE(AnimatorController::FromAssets("../knight"));
    AnimatorController::SetAssetDirectory(std::string(LEGION_ASSETS_DIR) + "/anim");
    std::filesystem::remove_all(dir);
}

TEST_F(AnimatorTest, PreloadedControllersWriteTheirLoadsLinesWhenFirstAskedFor) {
    auto dir = std::filesystem::temp_directory_path() / ("legion_anim_ahead_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream((dir / "knight.json").string()) << kKnight;
    // A clip with a negative length is skipped with a warning; the controller still loads.
    std::ofstream((dir / "odd.json").string()) << R"({"clips": [{"name": "A", "length": 1},
        {"name": "B", "length": -1}], "states": [{"name": "S", "clip": "A"}], "defaultState": "S"})";
    std::ofstream((dir / "broken.json").string()) << "{not json";
    std::vector<std::string> lines;
    Debug::SetListener([&](LogLevel level, std::string_view msg) {
        if (level != LogLevel::Log) lines.emplace_back(msg);
    });
    // The lines a load in place writes, for comparison.
    AnimatorController::SetAssetDirectory(dir.string());
    AnimatorController::FromAssets("odd");
    AnimatorController::FromAssets("broken");
    const std::vector<std::string> inPlace = lines;
    ASSERT_EQ(inPlace.size(), 2u);
    lines.clear();

    AnimatorController::SetAssetDirectory(dir.string());
    AnimatorController::PreloadAssets();
    EXPECT_TRUE(lines.empty());  // held by the workers
    EXPECT_TRUE(AnimatorController::FromAssets("odd"));
    EXPECT_FALSE(AnimatorController::FromAssets("broken"));
    EXPECT_EQ(lines, inPlace);
    auto knight = AnimatorController::FromAssets("knight");
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight->states.size(), 5u);
    // Its parameter names are interned as a load in place interns them.
    const AnimatorState* attack = knight->FindState("Attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->speedParameterId, Animator::ParamId("AttackF1").value);
    EXPECT_EQ(AnimatorController::FromAssets("knight"), knight);  // loaded once
    // Nothing is read twice or logged again.
    AnimatorController::PreloadAssets();
    EXPECT_FALSE(AnimatorController::FromAssets("broken"));
    EXPECT_EQ(lines, inPlace);
    Debug::SetListener(nullptr);
    AnimatorController::SetAssetDirectory(std::string(LEGION_ASSETS_DIR) + "/anim");
    std::filesystem::remove_all(dir);
}

TEST_F(AnimatorTest, EventsFireOnceWhenPlaybackPassesThemThenTheClipReturns) {
    anim->SetTrigger("Attack");
    EXPECT_EQ(anim->currentStateName(), "Attack");
    int start = Time::frameCount();
    Seconds(1.0f);
    // 0.45 s is passed in the 27th frame; the end (0.9 s) in the 54th, which also returns to idle.
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"Swing:0@" + std::to_string(start + 1),
                                                          "Hit:7@" + std::to_string(start + 27),
                                                          "AttackEnd:0@" + std::to_string(start + 54)}));
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlaybackFollowsSpeedParameterAnimatorSpeedAndGameTime) {
    struct Case {
        const char* name;
        float attackF1, speed, timeScale;
        int hitFrame;  // frame of the Hit event after the trigger; 0 = none within a second
    };
    const Case cases[] = {
        {"normal", 1, 1, 1, 27}, {"speed parameter 2", 2, 1, 1, 14}, {"animator speed 0.5", 1, 0.5f, 1, 54},
        {"frozen", 1, 0, 1, 0},  {"game time doubled", 1, 1, 2, 14}, {"game time stopped", 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receiver->events.clear();
        anim->SetFloat("AttackF1", c.attackF1);
        anim->speed = c.speed;
        Time::SetTimeScale(c.timeScale);
        anim->SetTrigger("Attack");
        int start = Time::frameCount();
        int hit = 0;
        receiver->onEvent = [&](std::string_view n) {
            if (n == "Hit") hit = Time::frameCount() - start;
        };
        Seconds(1.0f);
        EXPECT_EQ(hit, c.hitFrame);
        if (c.hitFrame == 0) {
            EXPECT_TRUE(receiver->events.empty());
        }
    }
}

TEST_F(AnimatorTest, FrozenClipResumesWhereItStopped) {
    anim->SetTrigger("Attack");
    Seconds(0.3f);
    anim->speed = 0;
    Seconds(2.0f);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Swing:0"}));
    EXPECT_NEAR(anim->stateTime(), 0.3f, 1e-4f);
    anim->speed = 1;
    Seconds(0.2f);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Swing:0", "Hit:7"}));
}

TEST_F(AnimatorTest, ANewTriggerDropsTheOldClipsPendingEvents) {
    anim->SetTrigger("Attack");
    Seconds(0.3f);
    anim->SetTrigger("Skill");
    EXPECT_EQ(anim->currentStateName(), "Skill");
    Seconds(1.0f);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Swing:0", "Shot:1", "Shot:2", "Shot:3"}));

    receiver->events.clear();
    anim->SetTrigger("Attack");
    Seconds(0.2f);
    anim->SetTrigger("Attack");  // restarting the same state drops its pending Hit too
    Seconds(0.2f);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Swing:0", "Swing:0"}));
}

TEST_F(AnimatorTest, OneFramePassingSeveralEventsFiresThemInOrder) {
    anim->SetTrigger("Skill");
    Step(0.2);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Shot:1", "Shot:2", "Shot:3"}));
}

// Frames of 0.05 s (as a float) add up to a few billionths short of 0.15 s and 0.3 s; a time reached
// to within a microsecond counts as reached, for events and for the clip's end alike, in the frame
// that gets there and not in the one after.
TEST_F(AnimatorTest, ATimeReachedToWithinAMicrosecondCountsInThatFrame) {
    struct Case {
        const char* name;
        int frames;
        std::vector<std::string> events;
        const char* state;
    };
    const Case cases[] = {
        {"first two events", 2, {"Shot:1@1", "Shot:2@2"}, "Skill"},
        {"third event a few billionths ahead", 3, {"Shot:1@1", "Shot:2@2", "Shot:3@3"}, "Skill"},
        {"clip end a few billionths ahead", 6, {"Shot:1@1", "Shot:2@2", "Shot:3@3"}, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->SetTrigger("Skill");
        receiver->events.clear();
        const int start = Time::frameCount();
        for (int i = 0; i < c.frames; ++i) Step(0.05);
        std::vector<std::string> relative;
        for (const std::string& e : receiver->events) {
            const size_t at = e.find('@');
            relative.push_back(e.substr(0, at + 1) + std::to_string(std::stoi(e.substr(at + 1)) - start));
        }
        EXPECT_EQ(relative, c.events);
        EXPECT_EQ(anim->currentStateName(), c.state);
    }
}

TEST_F(AnimatorTest, LoopingClipsFireAgainEachLoopAndFollowTheWalkBool) {
    anim->SetBool("isWalk", true);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    Seconds(2.0f);  // steps at 0.2, 0.6, 1.0, 1.4, 1.8
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"FootStep:0", "FootStep:1", "FootStep:0",
                                                           "FootStep:1", "FootStep:0"}));
    EXPECT_NEAR(anim->normalizedTime(), 2.5f, 0.01f);

    anim->SetTrigger("Attack");
    Seconds(1.0f);
    EXPECT_EQ(anim->currentStateName(), "Walk");  // the default state while walking
    anim->SetBool("isWalk", false);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

// Every event fires in the frame whose step reaches its time, whatever came before it: a loop's
// restart, a start part way into a clip, a trigger in the middle of another clip, a return to the
// default state at a clip's end. (Frames of 1/60 s; frame numbers count from the first frame after
// the set-up.)
TEST_F(AnimatorTest, EachEventFiresInTheFrameThatReachesIt) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> setUp;
        int frames;
        std::function<void(Animator&, int frame)> during;  // before each frame
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"walk loops",
         [](Animator& a) { a.SetBool("isWalk", true); },
         110,
         nullptr,
         {"FootStep:0@12", "FootStep:1@36", "FootStep:0@60", "FootStep:1@84", "FootStep:0@108"}},
        {"attack started half way",
         [](Animator& a) { a.Play("Attack", 0.5f); },
         30,
         nullptr,
         {"Hit:7@1", "AttackEnd:0@27"}},
        {"attack triggered in the middle of a walk, walk again after it",
         [](Animator& a) { a.SetBool("isWalk", true); },
         100,
         [](Animator& a, int frame) {
             if (frame == 21) a.SetTrigger("Attack");
         },
         {"FootStep:0@12", "Swing:0@21", "Hit:7@47", "AttackEnd:0@74", "FootStep:0@86"}},
        {"burst triggered twice",
         [](Animator& a) { a.SetTrigger("Skill"); },
         40,
         [](Animator& a, int frame) {
             if (frame == 8) a.SetTrigger("Skill");
         },
         {"Shot:1@3", "Shot:2@6", "Shot:1@10", "Shot:2@13", "Shot:3@16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->SetBool("isWalk", false);
        anim->Play("Idle");
        c.setUp(*anim);
        receiver->events.clear();
        const int start = Time::frameCount();
        for (int f = 1; f <= c.frames; ++f) {
            if (c.during) c.during(*anim, f);
            Step();
        }
        std::vector<std::string> relative;
        for (const std::string& e : receiver->events) {
            const size_t at = e.find('@');
            relative.push_back(e.substr(0, at + 1) + std::to_string(std::stoi(e.substr(at + 1)) - start));
        }
        EXPECT_EQ(relative, c.events);
    }
}

TEST_F(AnimatorTest, HeldClipStaysOnItsLastFrame) {
    anim->SetTrigger("Die");
    Seconds(3.0f);
    EXPECT_EQ(anim->currentStateName(), "Die");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, TriggersWaitOnAnInactiveAnimatorAndCanBeReset) {
    obj->SetActive(false);
    anim->SetTrigger("Attack");
    anim->ResetTrigger("Attack");
    anim->SetTrigger("Skill");
    obj->SetActive(true);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    Step();
    EXPECT_EQ(anim->currentStateName(), "Skill");

    anim->SetTrigger("NoSuchTrigger");  // logged, ignored
    EXPECT_EQ(anim->currentStateName(), "Skill");
}

TEST_F(AnimatorTest, HandlerThatDestroysTheObjectStopsFurtherEvents) {
    std::vector<std::string> seen;  // the receiver itself is freed with its object
    receiver->onEvent = [&](std::string_view n) {
        seen.emplace_back(n);
        if (n == "Shot") Destroy(obj);
    };
    anim->SetTrigger("Skill");
    Step(0.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shot"}));
    Frames(3);
}

TEST_F(AnimatorTest, HandlerThatReplacesTheControllerEndsTheOldClipsEvents) {
    std::weak_ptr<AnimatorController> old = controller;
    receiver->onEvent = [&](std::string_view n) {
        if (n == "Shot") anim->SetController(nullptr);
    };
    controller.reset();  // the animator holds the only reference
    anim->SetTrigger("Skill");
    Step(0.2);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Shot:1"}));
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(anim->currentStateName(), "");
}

TEST_F(AnimatorTest, ClonedAnimatorPlaysOnItsOwn) {
    GameObject* copy = Instantiate(*obj);
    auto* copyAnim = copy->GetComponent<Animator>();
    auto* copyLog = copy->GetComponent<EventLog>();
    ASSERT_TRUE(copyAnim && copyLog && copyAnim != anim);
    copyAnim->SetTrigger("Skill");
    Step(0.2);
    EXPECT_EQ(copyLog->Names().size(), 3u);
    EXPECT_TRUE(receiver->events.empty());
}

// Logs "<id><arg>" into a shared list; runs `act` once, on its first event.
class Tally : public Behaviour, public IAnimationEvents {
  public:
    std::vector<std::string>* out = nullptr;
    std::string id;
    std::function<void()> act;
    bool OnAnimationEvent(std::string_view, int arg) override {
        out->push_back(id + std::to_string(arg));
        if (auto run = std::move(act)) run();
        act = nullptr;
        return true;
    }
};

// An event reaches the receivers living on the object when it fires, in attach order: the kept list
// follows components added or destroyed by a handler (one added waits for the next event, one destroyed
// before its turn is passed over), and a clone's animator reaches the clone's receivers only.
TEST_F(AnimatorTest, EventsReachTheReceiversLivingWhenTheyFire) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, Tally& a, Tally& b, std::vector<std::string>&)> act;  // A's first
        std::vector<std::string> seen;
    };
    auto add = [](GameObject& g, std::vector<std::string>& out, const char* id) {
        auto* t = g.AddComponent<Tally>();
        t->out = &out;
        t->id = id;
        return t;
    };
    const Case cases[] = {
        {"C added",
         [&](GameObject& g, Tally&, Tally&, std::vector<std::string>& out) { add(g, out, "C"); },
         {"A1", "B1", "A2", "B2", "C2", "A3", "B3", "C3"}},
        {"A destroyed",
         [](GameObject&, Tally& a, Tally&, std::vector<std::string>&) { Destroy(&a); },
         {"A1", "B1", "B2", "B3"}},
        {"B destroyed",
         [](GameObject&, Tally&, Tally& b, std::vector<std::string>&) { Destroy(&b); },
         {"A1", "A2", "A3"}},
        {"B destroyed, C added",
         [&](GameObject& g, Tally&, Tally& b, std::vector<std::string>& out) {
             Destroy(&b);
             add(g, out, "C");
         },
         {"A1", "A2", "C2", "A3", "C3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        GameObject* g = GameObject::Create(c.name);
        Tally* a = add(*g, seen, "A");
        Tally* b = add(*g, seen, "B");
        auto* animator = g->AddComponent<Animator>();
        animator->SetController(controller);
        animator->SetTrigger("Skill");  // the receivers are known from a clip before the change
        Step(0.5);
        seen.clear();
        a->act = [&, g, a, b] { c.act(*g, *a, *b, seen); };
        animator->SetTrigger("Skill");
        Step(0.5);
        EXPECT_EQ(seen, c.seen) << c.name;
        Destroy(g);
        Step();
    }

    std::vector<std::string> seen;
    anim->SetTrigger("Skill");
    Step(0.5);
    add(*obj, seen, "A");
    anim->SetTrigger("Skill");  // a receiver added between clips gets the next one
    Step(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A2", "A3"}));
    receiver->events.clear();
    GameObject* copy = Instantiate(*obj);
    seen.clear();
    copy->GetComponent<Tally>()->id = "copy";
    copy->GetComponent<Animator>()->SetTrigger("Skill");
    Step(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"copy1", "copy2", "copy3"}));
    EXPECT_TRUE(receiver->events.empty());
    EXPECT_EQ(copy->GetComponent<EventLog>()->Names().size(), 3u);
}

// An id is its name: a parameter set one way reads the same the other way, drives the default rules
// and the speed parameter, and a clone holds the same values under the same ids.
TEST_F(AnimatorTest, ParameterIdsAndNamesAreTheSameParameters) {
    const AnimatorParamId f1 = Animator::ParamId("AttackF1"), walk = Animator::ParamId("isWalk");
    EXPECT_EQ(Animator::ParamId("AttackF1").value, f1.value);
    EXPECT_NE(walk.value, f1.value);
    anim->SetFloat(f1, 2);
    EXPECT_EQ(anim->GetFloat("AttackF1"), 2.0f);
    anim->SetFloat("AttackF1", 0.5f);
    EXPECT_EQ(anim->GetFloat(f1), 0.5f);
    anim->SetBool(walk, true);
    EXPECT_TRUE(anim->GetBool("isWalk"));
    EXPECT_EQ(anim->currentStateName(), "Walk");
    anim->SetBool("isWalk", false);
    EXPECT_FALSE(anim->GetBool(walk));
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // A bool and a float of one name stay apart; a name never used and the default id read as unset.
    anim->SetBool("AttackF1", true);
    EXPECT_EQ(anim->GetFloat(f1), 0.5f);
    EXPECT_EQ(anim->GetFloat("never set anywhere"), 0.0f);
    anim->SetFloat(AnimatorParamId{}, 3);
    EXPECT_EQ(anim->GetFloat(AnimatorParamId{}), 0.0f);
    // The swing plays at the rate set by id: AttackF1 = 2 lands the hit 0.225 s in.
    anim->SetFloat(f1, 2);
    anim->SetTrigger("Attack");
    Step(0.2);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Swing:0"}));
    Step(0.05);
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Swing:0", "Hit:7"}));
    GameObject* copy = Instantiate(*obj);
    auto* copyAnim = copy->GetComponent<Animator>();
    EXPECT_EQ(copyAnim->GetFloat(f1), 2.0f);
    EXPECT_TRUE(copyAnim->GetBool("AttackF1"));
}

// Playback finds a state's clip and a rule's state by the places Validate noted; a controller whose
// lists are reordered afterwards still plays each state's own clip and enters each rule's own state.
TEST_F(AnimatorTest, StatesKeepTheirClipsWhenTheControllerIsReorderedAfterValidate) {
    auto edited = AnimatorController::FromJson(kKnight, "knight.json");
    ASSERT_TRUE(edited);
    std::reverse(edited->animationClips.begin(), edited->animationClips.end());
    std::reverse(edited->states.begin(), edited->states.end());
    anim->SetController(edited);
    struct Case {
        const char* trigger;
        const char* clip;
        float length;
    };
    const Case cases[] = {{"Attack", "Attack", 0.9f}, {"Skill", "Burst", 0.3f}, {"Die", "Die", 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        anim->SetTrigger(c.trigger);
        EXPECT_EQ(anim->currentClipName(), c.clip);
        EXPECT_FLOAT_EQ(anim->currentClipLength(), c.length);
    }
    anim->Play("Idle");
    anim->SetBool("isWalk", true);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_EQ(anim->currentClipName(), "Walk");
    anim->SetBool("isWalk", false);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(anim->currentClipName(), "Idle");
}

TEST_F(AnimatorTest, DefaultStateRulesFollowParametersAndInterrupts) {
    auto c = AnimatorController::FromJson(R"({
      "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "AxeIdle", "length": 1, "loop": true},
                {"name": "Walk", "length": 1, "loop": true}, {"name": "Stun", "length": 1, "loop": true},
                {"name": "Attack", "length": 0.5, "events": [{"time": 0.25, "function": "Hit"}]}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "AxeIdle", "clip": "AxeIdle"},
                 {"name": "Walk", "clip": "Walk"}, {"name": "Stunned", "clip": "Stun"},
                 {"name": "Attack1", "clip": "Attack", "trigger": "Attack1"}],
      "defaultStates": [
        {"state": "Stunned", "when": [{"bool": "Stun"}], "interrupt": true},
        {"state": "Walk", "when": [{"float": "AttackF2", "above": 0.5}]},
        {"state": "AxeIdle", "when": [{"bool": "Axe_Idle", "is": true}]},
        {"state": "Nowhere", "when": [{"bool": "x"}]}
      ],
      "defaultState": "Idle"})",
                                          "rules.json");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->defaultStates.size(), 4u);  // the unknown state's rule dropped, the fallback added
    anim->SetController(c);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetBool("Axe_Idle", true);
    EXPECT_EQ(anim->currentStateName(), "AxeIdle");
    anim->SetFloat("AttackF2", 1.0f);
    EXPECT_EQ(anim->currentStateName(), "Walk");

    anim->SetTrigger("Attack1");
    anim->SetFloat("AttackF2", 0.0f);  // a triggered clip plays on; it returns to the new choice
    EXPECT_EQ(anim->currentStateName(), "Attack1");
    Seconds(0.6f);
    EXPECT_EQ(anim->currentStateName(), "AxeIdle");
    EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Hit:0"}));

    receiver->events.clear();
    anim->SetTrigger("Attack1");
    Seconds(0.1f);
    anim->SetBool("Stun", true);  // interrupts the swing before its hit
    EXPECT_EQ(anim->currentStateName(), "Stunned");
    Seconds(1.0f);
    EXPECT_TRUE(receiver->events.empty());
    anim->SetBool("Stun", false);
    EXPECT_EQ(anim->currentStateName(), "AxeIdle");

    EXPECT_FALSE(AnimatorController::FromJson(
        R"({"clips": [{"name": "A", "length": 1}], "states": [{"name": "S", "clip": "A"}],
            "defaultStates": [{"state": "S", "when": [{"bool": "b"}]}]})",
        "nofallback.json"));
}

// The animator system visits only active, enabled animators, in creation order, and a change made by a
// clip event's handler in the middle of a pass counts from that point: an animator made before the
// firing one is not advanced again, one made after it is advanced in the same frame if it is running by
// then, and one made in the pass waits for the next frame.
TEST_F(AnimatorTest, APassAdvancesTheAnimatorsRunningWhenItReachesThem) {
    enum Who { kEarlier, kLater };
    struct Case {
        const char* name;
        Who who;
        bool startsActive;
        std::function<void(GameObject&)> act;  // run by the firing animator's first event
        bool advancedInThatFrame;
    };
    const Case cases[] = {
        {"later one deactivated", kLater, true, [](GameObject& g) { g.SetActive(false); }, false},
        {"later one activated", kLater, false, [](GameObject& g) { g.SetActive(true); }, true},
        {"earlier one activated", kEarlier, false, [](GameObject& g) { g.SetActive(true); }, false},
        {"earlier one deactivated", kEarlier, true, [](GameObject& g) { g.SetActive(false); }, true},
        {"later one disabled", kLater, true,
         [](GameObject& g) { g.GetComponent<Animator>()->SetEnabled(false); }, false},
        {"later one's parent deactivated", kLater, true,
         [](GameObject& g) { g.transform()->parent()->gameObject()->SetActive(false); }, false},
        {"later one destroyed", kLater, true, [](GameObject& g) { Destroy(&g); }, false},
        {"earlier one destroyed", kEarlier, true, [](GameObject& g) { Destroy(&g); }, false},
    };
    for (const Case& c : cases) {
        std::vector<Ref<GameObject>> holders;
        auto make = [&](const char* name) {
            GameObject* holder = GameObject::Create(std::string(name) + "Holder");
            holders.emplace_back(holder);
            GameObject* g = GameObject::Create(name);
            g->transform()->SetParent(holder->transform());
            g->AddComponent<Animator>()->SetController(controller);
            return g;
        };
        GameObject* earlier = make("Earlier");
        GameObject* firing = make("Firing");
        GameObject* later = make("Later");
        GameObject* other = c.who == kEarlier ? earlier : later;
        auto* log = firing->AddComponent<EventLog>();
        bool acted = false;
        log->onEvent = [&](std::string_view) {
            if (acted) return;
            acted = true;
            c.act(*other);
        };
        if (!c.startsActive) other->SetActive(false);
        Animator* watched = other->GetComponent<Animator>();
        Ref<GameObject> kept = other;  // null once freed
        firing->GetComponent<Animator>()->SetTrigger("Skill");
        float before = 0;
        while (!acted) {
            before = c.startsActive ? watched->stateTime() : 0.0f;  // an activated one starts over
            Step();
        }
        if (!kept.get()) {
            EXPECT_FALSE(c.advancedInThatFrame) << c.name;
        } else {
            const float after = watched->stateTime();
            EXPECT_EQ(after != before, c.advancedInThatFrame) << c.name;
            if (other->activeInHierarchy() && watched->enabled()) {
                Step();
                EXPECT_GT(watched->stateTime(), after) << c.name << ": advanced in the next frame";
            }
        }
        for (const Ref<GameObject>& g : holders) {
            if (GameObject* h = g.get()) Destroy(h);
        }
        Step();
    }

    // One made by a handler waits for the next frame.
    Animator* made = nullptr;
    receiver->onEvent = [&](std::string_view) {
        if (made) return;
        made = GameObject::Create("Made")->AddComponent<Animator>();
        made->SetController(controller);
    };
    anim->SetTrigger("Skill");
    while (!made) Step();
    EXPECT_EQ(made->stateTime(), 0.0f);
    Step();
    EXPECT_GT(made->stateTime(), 0.0f);
}

}  // namespace
