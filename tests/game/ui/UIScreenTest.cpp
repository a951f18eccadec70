// UIScreen: the wake-up state, the show and hide forms with their sound, and the real-time fades.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/RecordingSink.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "fixtures/UiFixture.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIScreen.h"

using namespace legion;

namespace {

using engine::CanvasGroup;
using engine::GameObject;

// Runs a routine on its own object so that the screen under test can be hidden meanwhile.
class RoutineHost : public engine::Behaviour {};

// Adds to the UI fixture an overlay carrying the screen under test, an audio manager with a popup
// clip, and a separate host object. The sink records plays instead of sounding them, so the tests
// can count clips by name.
class ScreenTest : public enginetest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        sink = std::make_shared<engine::RecordingSink>();
        engine::AudioOutput::SetSink(sink);
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        audio->popupPanel =
            std::make_shared<engine::AudioClip>("PopupPanel", 1000, std::vector<float>(100, 0.0f));
        engine::UiBuilder b = canvas->Child("Overlay").At({300, 200}).Stretch();
        screen = b.go()->AddComponent<UIScreen>();
        host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    }
    void TearDown() override {
        // The time scale is global and two tests set it to 0; left there, it would stop the scaled
        // clock for whatever test runs next.
        engine::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
        // The sink is detached last, so the objects the base class tears down still have an output
        // while they go.
        engine::AudioOutput::SetSink(nullptr);
    }
    std::shared_ptr<engine::RecordingSink> sink;
    AudioManager* audio = nullptr;
    UIScreen* screen = nullptr;
    RoutineHost* host = nullptr;
};

TEST_F(ScreenTest, WakesTransparentAtTheOriginWithAGroup) {
    ASSERT_NE(screen->canvasGroup.get(), nullptr);
    EXPECT_EQ(screen->canvasGroup.get(), screen->GetComponent<CanvasGroup>());
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha, 0.0f);
    // The overlay was laid out with At({300, 200}), yet an awake screen is expected at (0, 0).
    EXPECT_EQ(screen->rectT->anchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(screen->thisObj.get(), screen->gameObject());
}

TEST_F(ScreenTest, ShowAndHideCompleteOnTheNextFrameWithThePopupSound) {
    // Starting hidden and not interactable makes _Show restore both; from the fixture's state the
    // checks could pass without it.
    screen->gameObject()->SetActive(false);
    screen->canvasGroup->interactable = false;
    screen->_Show(0.5f);  // the duration has no effect
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(screen->canvasGroup->interactable);
    EXPECT_TRUE(screen->canvasGroup->blocksRaycasts);
    Step();
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha, 1.0f);

    screen->_Hide(0.5f);
    // _Hide leaves the object active within the call; the alpha and the active flag change only on
    // the next frame.
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    Step();
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(sink->CountOf("PopupPanel"), 2);
}

TEST_F(ScreenTest, InstantFormsApplyAtOnce) {
    // With a leading true the alpha is set inside the call, so no Step() separates these checks.
    screen->_Show(true, 1.0f);
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha, 1.0f);
    screen->_Hide(true, 1.0f);
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    // Hiding a hidden screen keeps it hidden.
    screen->_HideExit();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    // Three plays for three calls: the _HideExit on an already hidden screen counts too.
    EXPECT_EQ(sink->CountOf("PopupPanel"), 3);
}

TEST_F(ScreenTest, FadesRunOnTheRealClockAndSwitchTheObject) {
    // With game time stopped, a fade driven by scaled time would stay at its first value and fail
    // the checks below.
    engine::Time::SetTimeScale(0.0f);
    screen->gameObject()->SetActive(false);
    engine::Ref<CanvasGroup> group = screen->canvasGroup;
    engine::Ref<GameObject> obj = screen->gameObject();
    host->StartCoroutine(UIScreen::FadeIn(group, 0.5f, obj));
    // The routine runs up to its first wait inside StartCoroutine, so the object is active before
    // a frame has passed.
    EXPECT_TRUE(obj->activeSelf());
    Frames(15);  // 0.25 s
    // Half of the 0.5 s gives alpha 0.5. One frame moves it by (1/60) / 0.5 = 0.033, so the
    // tolerance allows for one frame either way.
    EXPECT_NEAR(group->alpha, 0.5f, 0.04f);
    Frames(16);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // The last argument is the alpha to end on. 61 frames are about 1.02 s, just past a one second
    // fade, and plain Fade leaves the object active.
    host->StartCoroutine(UIScreen::Fade(group, 1.0f, 1.0f, 0.25f));
    Frames(61);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_TRUE(obj->activeSelf());

    host->StartCoroutine(UIScreen::FadeOut(group, 0.2f, obj));
    // 0.2 s is 12 frames; the 13th covers the ending, where FadeOut also deactivates the object.
    Frames(13);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(ScreenTest, FadeEndsQuietlyWhenItsGroupIsDestroyed) {
    engine::Ref<CanvasGroup> group = screen->canvasGroup;
    engine::RoutineHandle h = host->StartCoroutine(UIScreen::FadeIn(group, 1.0f, nullptr));
    Frames(2);
    // Only 2 of about 60 frames have run and the host stays alive, so the routine can end this
    // early only by noticing that its group is gone.
    engine::Destroy(screen->gameObject());
    Frames(2);
    EXPECT_FALSE(h.running());
}

TEST_F(ScreenTest, WaitForRealSecondsIgnoresTheGameSpeed) {
    engine::Time::SetTimeScale(0.0f);
    engine::RoutineHandle h = host->StartCoroutine(UIScreen::WaitForRealSeconds(0.5f));
    // 29 frames are 0.483 s, just short of the wait; 31 are 0.517 s, just past it.
    Frames(29);
    EXPECT_TRUE(h.running());
    Frames(2);
    EXPECT_FALSE(h.running());
}

}  // namespace
