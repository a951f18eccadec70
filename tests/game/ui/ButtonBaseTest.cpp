// ButtonBase: press feedback on real time, the click sound on release only, and the spring-back kinds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/RecordingSink.h"
#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "fixtures/UiFixture.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonBase.h"

using namespace legion;

namespace {

// A 300x120 lobby button in the canvas centre, an audio manager with a click clip, and the game
// clock stopped (time scale 0) so only real-time tweens move.
class ButtonBaseTest : public enginetest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        sink = std::make_shared<engine::RecordingSink>();
        engine::AudioOutput::SetSink(sink);
        auto* audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        // The click sound needs this clip, as an unset one is silent. Its 100 samples at 1000 a
        // second last 0.1 s.
        audio->buttonClick =
            std::make_shared<engine::AudioClip>("Click", 1000, std::vector<float>(100, 0.0f));
        engine::UiBuilder b = canvas->Child("Btn").Size({300, 120}).Image();
        button = b.go()->AddComponent<ButtonBase>();
        button->targetGraphic = b.Get<engine::Image>();
        button->onClick.AddListener([this] { ++clicks; });
        // The time scale is global, so it stays at 0 until TearDown sets it back to 1; otherwise
        // later tests would run with a stopped clock.
        engine::Time::SetTimeScale(0);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        UiTest::TearDown();
        engine::AudioOutput::SetSink(nullptr);
        engine::Application::Reset();
    }
    // Reads x only, which is enough to follow the press and the spring-back.
    float ScaleX() const { return button->transform()->localScale().x; }

    std::shared_ptr<engine::RecordingSink> sink;
    ButtonBase* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonBaseTest, PressShrinksOnRealTimeAndReleaseClicksWithSound) {
    events->InjectPointerDown(Px({0, 0}));
    EXPECT_TRUE(button->isDown);
    // Game time stands still here, so reaching the pressed scale within 0.2 s shows that the tween
    // follows real time.
    Step(0.2);
    EXPECT_FLOAT_EQ(ScaleX(), ButtonBase::kPressedScale);
    events->InjectPointerUp(Px({0, 0}));
    EXPECT_FALSE(button->isDown);
    // Checked before any further step: click and sound come from the release itself and don't wait
    // for the spring-back.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sink->CountOf("Click"), 1);
    Step(0.5);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(ButtonBaseTest, LeavingDuringAPressSpringsBackWithoutSoundOrClick) {
    events->InjectPointerDown(Px({0, 0}));
    Step(0.2);
    // The button reaches 150 to each side and 60 up and down from the centre, so this point is
    // well outside it. Leaving already ends the press, and the release that follows finds nothing
    // to click.
    events->InjectPointerMove(Px({600, 400}));
    EXPECT_FALSE(button->isDown);
    events->InjectPointerUp(Px({600, 400}));
    Step(0.5);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(sink->CountOf("Click"), 0);
    EXPECT_EQ(clicks, 0);
}

// One kind of spring-back and the real seconds it takes to return to scale 1.
struct SpringCase {
    ButtonAnimationtype type;
    float seconds;
};

class SpringBackTest : public ButtonBaseTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringBackTest, SpringBackLastsItsKindsTime) {
    button->buttonAnimType = GetParam().type;
    events->InjectPointerDown(Px({0, 0}));
    Step(0.2);
    events->InjectPointerUp(Px({0, 0}));
    // The two steps bracket the end of the tween. For Elastic the first stops at 0.35 s, before
    // the 0.4 s are over, and the second at 0.41 s, just after.
    Step(GetParam().seconds - 0.05);
    EXPECT_NE(ScaleX(), 1.0f) << "still springing";
    Step(0.06);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

// None is not an instant return: it springs back over the same 0.25 s as Back.
INSTANTIATE_TEST_SUITE_P(Kinds, SpringBackTest,
                         ::testing::Values(SpringCase{ButtonAnimationtype::None, 0.25f},
                                           SpringCase{ButtonAnimationtype::Elastic, 0.4f},
                                           SpringCase{ButtonAnimationtype::Back, 0.25f}));

}  // namespace
