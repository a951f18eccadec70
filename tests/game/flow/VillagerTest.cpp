// Town figures and light: the idle loop's waits and actions on the game clock, its restart, walking
// rounds, the per-action motion, light copied between renderers, and the test of the town's box
// against the camera's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/visual/ShapeRenderer.h"
#include "fixtures/EngineFixture.h"
#include "game/flow/LightmapConnection.h"
#include "game/flow/PeopleAnimation.h"
#include "game/flow/TownLook.h"
#include "game/flow/VillagerWalk.h"

using namespace legion;

namespace {

using engine::GameObject;

// A controller with the idle bool, the tested actions and one gesture trigger.
std::shared_ptr<const engine::AnimatorController> Controller() {
    // The static local is parsed on the first call and shared by later figures, so per-figure
    // state such as the bools has to live in each Animator. Relex2 has a bool but no default state
    // that tests it, so a figure of that kind can be checked by its bool only, not by a state
    // name.
    static auto controller = engine::AnimatorController::FromJson(R"({
        "name": "test",
        "parameters": [{"name": "Idle", "type": "bool"}, {"name": "Relex", "type": "bool"},
                       {"name": "Relex2", "type": "bool"}, {"name": "Nod Head", "type": "bool"},
                       {"name": "isWalk", "type": "bool"}],
        "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Act", "length": 1, "loop": true},
                  {"name": "Cheer", "length": 0.5}],
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Relex", "clip": "Act"},
                   {"name": "Nod Head", "clip": "Act"}, {"name": "Cheer", "clip": "Cheer", "trigger": "Cheer"}],
        "defaultStates": [{"state": "Relex", "when": [{"bool": "Relex"}]},
                          {"state": "Nod Head", "when": [{"bool": "Nod Head"}]}],
        "defaultState": "Idle"
    })",
                                                                  "test");
    return controller;
}

// Builds town figures that stay inactive until a test has finished setting them up, then steps the
// clock by 0.05 s and samples the animator after each step. A switch is therefore seen up to one
// step late, which is why the tests allow 0.06 s of slack.
class VillagerTest : public enginetest::EngineTest {
  protected:
    PeopleAnimation* Figure(PeopleAnimType motion) {
        GameObject* go = GameObject::Create("Villager");
        // The figure is inactive while components are added, so the motion and trigger list below
        // are in place before activation starts the idle loop. The caller must activate it,
        // directly or through Log.
        go->SetActive(false);
        go->AddComponent<engine::Animator>()->SetController(Controller());
        auto* people = go->AddComponent<PeopleAnimation>();
        people->idleMotion = motion;
        // With a single entry, whichever gesture is drawn is Cheer, and the seed test can search
        // its log for that one name.
        people->triggerList = {"Cheer"};
        return people;
    }
    // Activates the figure and logs one line per change of the action's bool or of the state:
    // "<seconds since activation> <bool> <state>".
    std::vector<std::string> Log(PeopleAnimation& p, const std::string& action, double seconds) {
        auto* anim = p.GetComponent<engine::Animator>();
        p.gameObject()->SetActive(true);
        // Times are logged relative to activation because the clock runs on between two figures of
        // one test; absolute times would make equal runs look different.
        double start = engine::Time::timeAsDouble();
        std::vector<std::string> log;
        std::string last;
        for (double t = 0; t < seconds; t += 0.05) {
            Step(0.05);
            std::string now = std::string(anim->GetBool(action) ? "on " : "off ") + anim->currentStateName();
            // Since last begins empty, the first sample is always logged. After that a line
            // appears only when the bool or the state name changes.
            if (now != last)
                log.push_back(engine::Format::F(engine::Time::timeAsDouble() - start, 2) + " " + now);
            last = now;
        }
        return log;
    }
    // Times at which the action's bool switched, in order.
    std::vector<float> Switches(PeopleAnimation& p, const std::string& action, double seconds) {
        auto* anim = p.GetComponent<engine::Animator>();
        std::vector<float> out;
        // The value at the call is the baseline, so a bool that is already on doesn't count as a
        // switch. The figure must have been activated beforehand; unlike Log, this method doesn't
        // do it.
        bool was = anim->GetBool(action);
        for (double t = 0; t < seconds; t += 0.05) {
            Step(0.05);
            // The stamp is the absolute game time after the step, so callers subtract their own
            // starting time.
            if (anim->GetBool(action) != was) out.push_back(engine::Time::time());
            was = anim->GetBool(action);
        }
        return out;
    }
};

TEST_F(VillagerTest, TheLoopWaitsItsDrawnTimesAndTheSameSeedRepeatsIt) {
    // The generator is reached through a static call and shared by the figures, so it is seeded
    // before activation, ahead of the loop's first draw.
    PeopleAnimation::Draws().Seed(11);
    PeopleAnimation* first = Figure(PeopleAnimType::Relex);
    first->gameObject()->SetActive(true);
    double start = engine::Time::timeAsDouble();
    // The four switches checked below take at most 5 + 6 + 4 + 6 = 21 s, so 40 s is ample. The
    // assertion after it protects the indexing of s[0] to s[3].
    std::vector<float> s = Switches(*first, "Relex", 40);
    ASSERT_GE(s.size(), 4u);
    // On after 2-5 s, off after 3-6, on after 1-4, off after 3-6 (one step of slack).
    const float lo[] = {2, 3, 1, 3}, hi[] = {5, 6, 4, 6};
    // Each wait is measured from the switch before it, not from activation, so sampling delay
    // doesn't add up. With a start at 0 and switches at 3 s and 7 s, the waits checked are 3 s
    // against 2-5 and 4 s against 3-6.
    float from = static_cast<float>(start);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(s[i] - from, lo[i] - 0.06f) << i;
        EXPECT_LE(s[i] - from, hi[i] + 0.06f) << i;
        from = s[i];
    }
    // The same seed gives the same log.
    engine::Destroy(first->gameObject());
    // The first figure is destroyed before the reseed, because a loop still running would take
    // draws from the shared generator and shift the sequence for the new figure.
    PeopleAnimation::Draws().Seed(11);
    PeopleAnimation* again = Figure(PeopleAnimType::Relex);
    std::vector<std::string> a = Log(*again, "Relex", 30);
    engine::Destroy(again->gameObject());
    PeopleAnimation::Draws().Seed(11);
    std::vector<std::string> b = Log(*Figure(PeopleAnimType::Relex), "Relex", 30);
    EXPECT_EQ(a, b);
    // Four switches fall within the first 21 s, and with the line for the first sample that makes
    // at least five. This keeps two equal but nearly empty logs from passing.
    EXPECT_GT(a.size(), 4u);
    // Each off comes with the gesture.
    bool cheered = false;
    for (const std::string& line : a) cheered = cheered || line.find("Cheer") != std::string::npos;
    EXPECT_TRUE(cheered);
}

TEST_F(VillagerTest, EachKindPlaysItsOwnActionAndNoneStandsIdle) {
    struct Case {
        PeopleAnimType kind;
        const char* action;  // "" for none
    };
    for (Case c : {Case{PeopleAnimType::Relex, "Relex"}, Case{PeopleAnimType::Relex2, "Relex2"},
                   Case{PeopleAnimType::Nod, "Nod Head"}, Case{PeopleAnimType::None, ""}}) {
        // Names the action in a failure message, since the same checks run for four kinds.
        SCOPED_TRACE(c.action);
        EXPECT_EQ(PeopleAnimation::ActionName(c.kind), c.action);
        PeopleAnimation* p = Figure(c.kind);
        p->gameObject()->SetActive(true);
        auto* anim = p->GetComponent<engine::Animator>();
        EXPECT_TRUE(anim->GetBool("Idle"));
        bool acted = false;
        // 200 steps of 0.05 s make 10 s, twice the longest first wait of 5 s. The loop ends early
        // once an action is seen; for None it runs to the end, to show that nothing comes.
        for (int i = 0; i < 200 && !acted; ++i) {
            Step(0.05);
            // All three bools are looked at, not just the expected one, so a kind that plays
            // another's action fails on the name comparison.
            for (const char* b : {"Relex", "Relex2", "Nod Head"}) {
                if (anim->GetBool(b)) {
                    EXPECT_EQ(std::string(b), c.action);
                    acted = true;
                }
            }
        }
        // The right side is true when the expected name isn't empty, so this demands an action
        // from three kinds and none from the fourth.
        EXPECT_EQ(acted, *c.action != '\0');
        if (*c.action == '\0') {
            // None must start no routine at all, which is stricter than having one that never
            // acts.
            EXPECT_EQ(p->RunningRoutineCount(), 0);
        }
        engine::Destroy(p->gameObject());
    }
}

TEST_F(VillagerTest, ReactivationRestartsTheLoopFromItsFirstWait) {
    PeopleAnimation* p = Figure(PeopleAnimType::Nod);
    p->gameObject()->SetActive(true);
    auto* anim = p->GetComponent<engine::Animator>();
    // Runs into the middle of an action, so the deactivation below interrupts the loop at a point
    // other than its first wait.
    for (int i = 0; i < 200 && !anim->GetBool("Nod Head"); ++i) Step(0.05);
    ASSERT_TRUE(anim->GetBool("Nod Head"));
    p->gameObject()->SetActive(false);
    // The bool is cleared by hand while the figure is inactive, so that the next time it is seen
    // on, the restarted loop has set it.
    anim->SetBool("Nod Head", false);
    p->gameObject()->SetActive(true);
    float back = engine::Time::time();
    std::vector<float> s = Switches(*p, "Nod Head", 8);
    ASSERT_FALSE(s.empty());
    // 2 to 5 s is the range of the first wait. A loop that carried on after the interrupted action
    // would draw its pause from 1 to 4 s instead.
    EXPECT_GE(s[0] - back, 2 - 0.06f);
    EXPECT_LE(s[0] - back, 5 + 0.06f);
}

TEST_F(VillagerTest, AVillagerWalksItsRoundAndStandsForItsAction) {
    PeopleAnimation* p = Figure(PeopleAnimType::Relex);
    auto* walk = p->gameObject()->AddComponent<VillagerWalk>();
    // The round runs from x = 0 to x = 4 and back. With next = 1 the figure, standing at the first
    // waypoint, heads for the second at once.
    walk->waypoints = {{0, 0, 0}, {4, 0, 0}};
    walk->speed = 2;
    walk->next = 1;
    p->gameObject()->SetActive(true);
    // One second at 2 units a second gives x = 2. The first action comes after 2 s at the
    // earliest, so nothing interrupts this stretch.
    for (int i = 0; i < 4; ++i) Step(0.25);
    EXPECT_NEAR(p->transform()->localPosition().x, 2, 0.05f);
    EXPECT_TRUE(p->GetComponent<engine::Animator>()->GetBool("isWalk"));
    // Of these 1.25 s, one second covers the 2 units left to x = 4, and the last step belongs to
    // the way back.
    for (int i = 0; i < 5; ++i) Step(0.25);
    EXPECT_LT(p->transform()->localPosition().x, 4) << "round the loop, back toward the first waypoint";
    // While the action plays it stands.
    auto* anim = p->GetComponent<engine::Animator>();
    for (int i = 0; i < 200 && !anim->GetBool("Relex"); ++i) Step(0.05);
    // One more step gives the walker a frame in which the action's bool is already on, whichever
    // of the two components updates first.
    Step(0.05);
    engine::Vec3 at = p->transform()->localPosition();
    // Half a second is well inside the shortest action of 3 s, and a figure still walking would
    // move a whole unit in it, so the exact comparison is meaningful.
    Step(0.5f);
    EXPECT_EQ(p->transform()->localPosition(), at);
    EXPECT_FALSE(anim->GetBool("isWalk"));
}

TEST_F(VillagerTest, AnActionMovesTheBodyAndIdleDoesNot) {
    EXPECT_EQ(PeopleMotion::Offset("Idle", 0.3f), engine::Vec3{});
    EXPECT_EQ(PeopleMotion::Offset("Walk", 0.3f), engine::Vec3{});
    // Each action is sampled at one value only, so a motion whose offset happens to pass through
    // zero at 0.3 would fail here even if it moves elsewhere.
    for (const char* action : {"Digging", "Hammer", "Nod Head", "Dance1", "Flying", "Sit", "Relex", "Cheer"})
        EXPECT_NE(PeopleMotion::Offset(action, 0.3f), engine::Vec3{}) << action;
}

TEST_F(VillagerTest, LightIsCopiedFromTheLinkedRenderer) {
    GameObject* source = GameObject::Create("Template");
    auto* from = source->AddComponent<engine::ShapeRenderer>();
    // The indices and the scale differ from one another, so a field copied into the wrong place
    // shows up.
    from->lightmapIndex = 2;
    from->lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
    from->realtimeLightmapIndex = 3;
    // A connection to the template's renderer, a stored one, and one that follows every frame.
    GameObject* copy = GameObject::Create("Copy");
    // The object is inactive until its link is set, because the copy happens on activation: the
    // checks follow with no step in between.
    copy->SetActive(false);
    auto* to = copy->AddComponent<engine::ShapeRenderer>();
    copy->AddComponent<LightmapConnection>()->connectedRenderer = from;
    copy->SetActive(true);
    EXPECT_EQ(to->lightmapIndex, 2);
    EXPECT_EQ(to->lightmapScaleOffset, from->lightmapScaleOffset);
    GameObject* stored = GameObject::Create("Stored");
    stored->SetActive(false);
    auto* storedShape = stored->AddComponent<engine::ShapeRenderer>();
    // No renderer is linked here; the connection applies the index and scale-offset it was given
    // itself.
    stored->AddComponent<LightmapConnection>()->AddData(1, {1, 1, 0.5f, 0.5f});
    stored->SetActive(true);
    EXPECT_EQ(storedShape->lightmapIndex, 1);
    GameObject* follower = GameObject::Create("Follower");
    follower->SetActive(false);
    auto* followShape = follower->AddComponent<engine::ShapeRenderer>();
    follower->AddComponent<LoadLightMap>()->oriPrefeb = source;
    follower->SetActive(true);
    EXPECT_EQ(followShape->lightmapIndex, 2);
    // Changing the source after activation tells following apart from a single copy: one step must
    // bring the new index across.
    from->lightmapIndex = 0;
    Step();
    EXPECT_EQ(followShape->lightmapIndex, 0);
    EXPECT_EQ(followShape->realtimeLightmapIndex, 3);
}

TEST_F(VillagerTest, ABoxIsOutOfViewOnlyWhenItLiesBeyondOneSideOfTheView) {
    engine::Screen::SetSize(1600, 900);
    struct Case {
        bool orthographic;
        float turnY;  // degrees about the vertical: 0 looks along +z
        engine::Vec3 centre, half;
        // True means only that no single side of the view shuts the box out, so it may still be
        // unseen; false means it is certainly outside. For example, centre x = 11 with half width
        // 2 starts at 9, inside the edge at 10.26, while centre 30 with half width 1 starts at 29,
        // beyond it.
        bool mayShow;
    };
    // A 60 degree view on a 16:9 screen: at 10 ahead it reaches 5.77 up and 10.26 across.
    const Case cases[] = {
        {false, 0, {0, 0, 10}, {1, 1, 1}, true},     // ahead
        {false, 0, {0, 0, -10}, {1, 1, 1}, false},   // behind
        {false, 0, {0, 0, 0}, {5, 5, 5}, true},      // round the camera
        {false, 0, {30, 0, 10}, {1, 1, 1}, false},   // off to the right
        {false, 0, {-30, 0, 10}, {1, 1, 1}, false},  // off to the left
        {false, 0, {0, 20, 10}, {1, 1, 1}, false},   // above
        {false, 0, {0, -20, 10}, {1, 1, 1}, false},  // below
        {false, 0, {11, 0, 10}, {2, 1, 1}, true},    // across the right edge
        {false, 0, {0, 7, 10}, {1, 2, 1}, true},     // across the top edge
        {false, 0, {60, 0, 60}, {50, 1, 1}, true},   // a long box reaching in from the side
        {false, 90, {10, 0, 0}, {1, 1, 1}, true},    // turned to look along +x
        {false, 90, {0, 0, 10}, {1, 1, 1}, false},
        {true, 0, {0, 0, 10}, {1, 1, 1}, true},  // orthographic, 5 up and 8.9 across
        {true, 0, {12, 0, 10}, {1, 1, 1}, false},
        {true, 0, {0, 6.5f, 10}, {1, 1, 1}, false},
        {true, 0, {9.5f, 0, 10}, {1, 1, 1}, true},
    };
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    // Half the height of the view: 5 up, and 5 * 16 / 9 = 8.9 across. A box at x = 9.5 with half
    // width 1 starts at 8.5 and may show; one at 12 starts at 11 and may not.
    camera->orthographicSize = 5;
    for (const Case& c : cases) {
        // One camera serves all cases, so projection and turn are both set each time and nothing
        // carries over from the case before.
        camera->orthographic = c.orthographic;
        camera->transform()->SetRotation(engine::Quat::Euler({0, c.turnY, 0}));
        EXPECT_EQ(TownSight::MayShow(*camera, c.centre, c.half), c.mayShow)
            << (c.orthographic ? "orthographic " : "") << "turn " << c.turnY << " at " << c.centre.x << ","
            << c.centre.y << "," << c.centre.z;
    }
    // The size is held statically rather than by the camera, so the test doesn't leave its 1600 by
    // 900 behind.
    engine::Screen::SetSize(1920, 1080);
}

}  // namespace
