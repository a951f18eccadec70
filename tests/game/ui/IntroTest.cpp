// Intro: the version line, the guest road (panel, sound, circle pulse) and the held load of the game scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/RecordingSink.h"
#include "engine/core/Scene.h"
#include "engine/services/Device.h"
#include "fixtures/UiFixture.h"
#include "game/ui/Intro.h"

using namespace legion;

namespace {

using engine::UiBuilder;

// An intro with a guest button, a loading circle and a start sound; the game scene is a stub that
// counts its builds unless a test leaves it unregistered.
class IntroTest : public enginetest::UiTest {
  protected:
    // Intro is added before its fields are wired, so they must all be set before the first frame.
    // Each test below calls Step() once before it acts, which gives Intro that frame. The guest
    // button calls OnGuest() through the fixture, so a click injected on it takes the same road as
    // a tap.
    void SetUp() override {
        UiTest::SetUp();
        sink = std::make_shared<engine::RecordingSink>();
        engine::AudioOutput::SetSink(sink);
        intro = canvas->go()->AddComponent<Intro>();
        UiBuilder login = canvas->Child("LoginPanel").Size({600, 300});
        guest = login.Child("GuestBtn").Size({400, 100}).Image().Button([this] { intro->OnGuest(); }).go();
        circle = canvas->Child("CirclePanel").Size({150, 150}).Image().Active(false).go();
        intro->loginPanel = login.go();
        intro->circlePanel = circle;
        intro->ver = canvas->Child("Version").Label("").Get<engine::Text>();
        intro->sound = canvas->go()->AddComponent<engine::AudioSource>();
        intro->startSound = std::make_shared<engine::AudioClip>("Start", 1000, std::vector<float>(100, 0.0f));
    }
    // The output is static state that outlives the fixture. The sink stays installed while the
    // base tears the scene down, and is then taken out so the next test doesn't record into it.
    void TearDown() override {
        UiTest::TearDown();
        engine::AudioOutput::SetSink(nullptr);
    }
    // The builder runs when the scene is activated. It counts the build and, if the test has
    // stored the operation in heldOp, notes how far the load had got at that moment. Without
    // heldOp, progressAtBuild stays at -1.
    void RegisterGameScene() {
        engine::SceneManager::RegisterScene(Intro::kGameScene, [this](engine::Scene&) {
            ++gameBuilds;
            if (heldOp) progressAtBuild = heldOp->progress;
        });
    }
    // Frames of 1/60 s until `seconds` of game time have passed (frames are clamped in length).
    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.95 s gives 57 frames even if the product
        // lands just under 57.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Step();
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene()->name(); }
    float CircleScale() const { return circle->transform()->localScale().x; }

    std::shared_ptr<engine::RecordingSink> sink;
    Intro* intro = nullptr;
    engine::GameObject* guest = nullptr;
    engine::GameObject* circle = nullptr;
    int gameBuilds = 0;
    std::shared_ptr<engine::AsyncOperation> heldOp;
    float progressAtBuild = -1;
};

TEST_F(IntroTest, VersionLineIsVersionDotAndTheAppVersion) {
    Step();
    EXPECT_EQ(intro->ver->text, "Version." + engine::Device::AppVersion());
}

TEST_F(IntroTest, GuestTapHidesTheLoginPlaysTheSoundAndLoadsAfterTwoTenths) {
    RegisterGameScene();
    Step();
    ASSERT_TRUE(events->InjectClickOn(guest));
    EXPECT_FALSE(intro->loginPanel->activeSelf());
    EXPECT_TRUE(circle->activeSelf());
    EXPECT_EQ(sink->CountOf("Start"), 1);
    // Nine frames make 0.15 s, still inside the 0.2 s delay; the six frames of the next Advance
    // bring the total to 0.25 s, just past it.
    Advance(0.15);
    EXPECT_EQ(intro->loadOperation(), nullptr);
    Advance(0.1);
    ASSERT_NE(intro->loadOperation(), nullptr);
    EXPECT_EQ(ActiveScene(), "Untitled");
}

TEST_F(IntroTest, TheLoadIsHeldUntilItsProgressReachesNineTenthsThenActivates) {
    RegisterGameScene();
    Step();
    ASSERT_TRUE(events->InjectClickOn(guest));
    // A single long frame passes the delay, so the loop below starts while the load is still in
    // progress.
    Step(0.25);
    std::shared_ptr<engine::AsyncOperation> op = intro->loadOperation();
    ASSERT_NE(op, nullptr);
    // This has to be set before activation, because the scene builder reads the progress through
    // it.
    heldOp = op;
    int frames = 0;
    // The limit of 20 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (; frames < 20 && !op->isDone; ++frames) {
        EXPECT_FALSE(op->allowSceneActivation) << "frame " << frames;
        // Progress is strictly below the held value at the top of each frame, so reaching that
        // value and releasing the scene must happen within one Step.
        EXPECT_LT(op->progress, Intro::kHeldProgress);
        EXPECT_EQ(ActiveScene(), "Untitled");
        Step();
    }
    EXPECT_GT(frames, 1) << "the load takes a few frames";
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(progressAtBuild, Intro::kHeldProgress) << "activation is allowed only at 0.9";
    EXPECT_EQ(ActiveScene(), Intro::kGameScene);
    EXPECT_EQ(gameBuilds, 1);
}

TEST_F(IntroTest, TheCirclePulsesEverySecondOfGameTime) {
    Step();
    ASSERT_TRUE(events->InjectClickOn(guest));  // no game scene registered: the circle keeps pulsing
    // The checks fall at 57, 63, 75 and 123 frames after the tap, or 0.95, 1.05, 1.25 and 2.05 s.
    // A pulse therefore has to start at each full second and be over within a quarter of a second.
    Advance(0.95);
    EXPECT_FLOAT_EQ(CircleScale(), 1.0f);
    Advance(0.1);
    EXPECT_LT(CircleScale(), 1.0f) << "the first pulse, 1 s after the tap";
    EXPECT_GE(CircleScale(), Intro::kPulseScale);
    Advance(0.2);
    EXPECT_FLOAT_EQ(CircleScale(), 1.0f);
    Advance(0.8);
    EXPECT_LT(CircleScale(), 1.0f) << "the second pulse";
}

TEST_F(IntroTest, ASecondStartDoesNotLoadTwice) {
    RegisterGameScene();
    Step();
    intro->OnGuest();
    // The second start arrives in the same frame as the first, before the delay has run. The 30
    // frames after it (0.5 s) leave time for the delay and the load, so a duplicate would show up
    // in the counts.
    intro->OnStartAfterLogin();
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_EQ(sink->CountOf("Start"), 1);
}

}  // namespace
