// Motion and loading widgets on a stepped clock: the slide-in and its zero offset, the loading dots shown
// again, the switch's stored state and its click, the victory badge's drop and the attention pulse.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/EngineFixture.h"
#include "game/ui/LoadingAnimation.h"
#include "game/ui/ScaleEnable.h"
#include "game/ui/Switch.h"
#include "game/ui/UIMove.h"
#include "game/ui/UIMoveWinPanel.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::UiBuilder;

class WidgetsTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size is set before the canvas is created, and the victory badge's start height is
        // worked out from these 1080 pixels.
        engine::Screen::SetSize(1920, 1080);
        canvas = std::make_unique<UiBuilder>(UiBuilder::CreateCanvas("Canvas"));
    }
    void Seconds(double s) {
        // Advances in 10 ms steps so that motions and waits pass through their intermediate
        // frames. The 1e-6 slack keeps the rounding error of the repeated additions from adding a
        // step: 0.35 s is 35 steps, not 36.
        for (double t = 0; t < s - 1e-6; t += 0.01) Step(0.01);
    }
    std::unique_ptr<UiBuilder> canvas;
};

TEST_F(WidgetsTest, UIMoveSlidesInFromItsOffsetAndDoesNothingWithoutOne) {
    const struct {
        const char* name;
        engine::Vec2 offset;
        bool hide;
        engine::Vec2 atStart, arrived, after;  // on showing, after the move, 2.5 s later
    } cases[] = {
        {"no offset", {0, 0}, false, {40, 10}, {40, 10}, {40, 10}},
        {"slide in", {200, 0}, false, {240, 10}, {40, 10}, {40, 10}},
        {"slide in and on", {200, 0}, true, {240, 10}, {40, 10}, {-160, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The element is created inactive so that the offset, hide flag and time are all set
        // before the widget is first enabled.
        UiBuilder el = canvas->Child(c.name).At({40, 10}).Active(false);
        auto* move = el.go()->AddComponent<UIMove>();
        move->movePos = c.offset;
        move->isHide = c.hide;
        move->time = 0.3f;
        el.Active(true);
        // The jump to the start happens on activation, before any frame: 40 + 200 = 240.
        EXPECT_EQ(el.rect()->anchoredPosition().x, c.atStart.x);
        Seconds(0.35);
        EXPECT_NEAR(el.rect()->anchoredPosition().x, c.arrived.x, 0.01);
        // Long enough for a widget with isHide to wait and move on. It leaves by the side opposite
        // to its entry, 40 - 200 = -160, while the others stay at 40.
        Seconds(2.5);
        EXPECT_NEAR(el.rect()->anchoredPosition().x, c.after.x, 0.01);
        EXPECT_EQ(el.rect()->anchoredPosition().y, c.after.y);
        EXPECT_TRUE(el.go()->activeSelf()) << "the element stays shown where it ends";
    }
}

TEST_F(WidgetsTest, LoadingDotsShownAgainRunOneLightFromWhereTheyStopped) {
    UiBuilder root = canvas->Child("Loading").Active(false);
    auto* dots = root.go()->AddComponent<LoadingAnimation>();
    for (int i = 0; i < 4; ++i)
        dots->loadingDot.emplace_back(root.Child("Dot" + std::to_string(i)).go()->transform());
    root.Active(true);
    // The cascade: dot i starts at 0.2 + 0.8 i / n, and the light is on the first dot.
    EXPECT_FLOAT_EQ(dots->loadingDot[2]->localScale().x, 0.2f + 0.8f * 2 / 4);
    Step(0.01);
    EXPECT_FLOAT_EQ(dots->loadingDot[0]->localScale().x, 1.0f);
    Seconds(0.25);
    // 0.26 s have passed, which holds one 0.2 s beat, so the count has gone from 0 to 1.
    EXPECT_EQ(dots->_loadingCount, 1);
    root.Active(false);
    Seconds(1.0);
    EXPECT_EQ(dots->_loadingCount, 1) << "hidden, the light stops";
    root.Active(true);
    Step(0.01);
    EXPECT_FLOAT_EQ(dots->loadingDot[1]->localScale().x, 1.0f) << "the light goes on from the dot lit next";
    // One light: one dot further every 0.2 s, not two.
    Seconds(0.1);
    // Times since the second showing: 0.11 s holds no beat, 0.31 s one and 0.51 s two, hence 1, 2,
    // 3. If the loop from the first showing were still running beside the new one, the count would
    // run ahead.
    EXPECT_EQ(dots->_loadingCount, 1);
    Seconds(0.2);
    EXPECT_EQ(dots->_loadingCount, 2);
    Seconds(0.2);
    EXPECT_EQ(dots->_loadingCount, 3);
}

// A switch as laid out: child 0 the background with its "on" image, child 1 the two labels, child 2 the
// handle with its "on" image.
class SwitchTest : public WidgetsTest {
  protected:
    // Builds the children in the order described above and sets isOn while the object is still
    // inactive, so the switch wakes with its stored state already in place.
    Switch* Make(bool on) {
        UiBuilder sw = canvas->Child("Switch").Size({160, 60}).Image().Active(false);
        UiBuilder bg = sw.Child("Bg");
        bg.Child("Off").Image();
        bg.Child("On").Image();
        UiBuilder labels = sw.Child("Labels");
        labels.Child("Off").Label("OFF");
        labels.Child("On").Label("ON");
        UiBuilder handle = sw.Child("Handle");
        handle.Child("Knob").Image();
        handle.Child("On").Image();
        auto* s = sw.go()->AddComponent<Switch>();
        s->isOn = on;
        sw.Active(true);
        return s;
    }
    float HandleX(Switch* s) {
        return s->handle->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
};

TEST_F(SwitchTest, AStoredStateShowsAtOnceAndAClickSlidesOverAFraction) {
    Switch* s = Make(true);
    Step(0.01);  // first active frame
    // The handle rests at +kHandleX when on and at -kHandleX when off; here it is there after one
    // frame, without a slide.
    EXPECT_FLOAT_EQ(HandleX(s), Switch::kHandleX);
    EXPECT_FLOAT_EQ(s->imageBgOn->color.a, 1.0f);
    EXPECT_FLOAT_EQ(s->textSwitchOn->color.a, 1.0f);
    EXPECT_FLOAT_EQ(s->textSwitchOff->color.a, 0.0f);
    std::vector<bool> told;
    s->onSwitched.AddListener([&told](bool on) { told.push_back(on); });
    auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Step(0.01);
    ASSERT_TRUE(events->InjectClickOn(s->gameObject()));
    // The state and the listener change within the click itself, before another frame runs; only
    // the visuals take time.
    EXPECT_FALSE(s->isOn);
    EXPECT_EQ(told, std::vector<bool>{false});
    Step(0.05);
    EXPECT_GT(HandleX(s), -Switch::kHandleX) << "the handle is on its way";
    // Together with the step above this makes 0.20 s, by which the slide and the colour fades must
    // have ended exactly on their targets.
    Seconds(0.15);
    EXPECT_FLOAT_EQ(HandleX(s), -Switch::kHandleX);
    EXPECT_FLOAT_EQ(s->imageHandleOn->color.a, 0.0f);
    EXPECT_FLOAT_EQ(s->textSwitchOff->color.a, 1.0f);
}

TEST_F(WidgetsTest, TheVictoryBadgeDropsFromAboveTheScreenAndTheTextTurnsUp) {
    UiBuilder panel = canvas->Child("Win").Active(false);
    auto* motion = panel.go()->AddComponent<UIMoveWinPanel>();
    motion->badge = panel.Child("Badge").go()->transform();
    motion->text = panel.Child("Text").go()->transform();
    motion->wing1 = panel.Child("Wing1").go()->transform();
    panel.Active(true);
    // The badge starts half a screen height above its resting place at 100: 100 + 540 = 640.
    EXPECT_FLOAT_EQ(motion->badge->localPosition().y, 100 + 1080 / 2);
    // Turned 90 degrees about x, the text is edge-on at first and rotates flat while the badge
    // falls.
    EXPECT_NEAR(motion->text->localEulerAngles().x, 90, 0.01);
    Seconds(0.55);
    EXPECT_NEAR(motion->badge->localPosition().y, 100, 0.01);
    EXPECT_NEAR(motion->text->localEulerAngles().x, 0, 0.01);
    // Shown again: the drop starts over.
    panel.Active(false);
    panel.Active(true);
    EXPECT_FLOAT_EQ(motion->badge->localPosition().y, 640);
}

TEST_F(WidgetsTest, ThePulseRepeatsEveryTwoSecondsWhileShown) {
    UiBuilder badge = canvas->Child("Badge").Active(false);
    badge.go()->AddComponent<ScaleEnable>();
    engine::Transform* t = badge.go()->transform();
    badge.Active(true);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.9f) << "the first pulse comes at once";
    Seconds(0.25);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
    // 2.05 s after showing, the second pulse is 0.05 s old, so the scale is still on its way back
    // to 1.
    Seconds(1.8);
    EXPECT_LT(t->localScale().x, 1.0f) << "the next pulse two seconds later";
    badge.Active(false);
    Seconds(3);
    badge.Active(true);
    // Showing the badge again pulses at once rather than waiting out the rest of the old
    // two-second interval.
    EXPECT_FLOAT_EQ(t->localScale().x, 0.9f);
}

}  // namespace
