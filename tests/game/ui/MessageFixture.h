// Test fixture: a UI canvas holding a bare message layer (ten slots, the panel, the main text).
#pragma once

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/UiFixture.h"
#include "game/ui/UIMessage.h"

using namespace legion;

namespace uitest {

// Builds the object tree that UIMessage works on and wires it by hand, so tests can drive messages
// through msg and read the result through Slot() and PanelAlpha(). Time moves only when a test
// calls Run() or steps frames itself.
class MessageTest : public enginetest::UiTest {
  protected:
    // The slots and the panel are built before UIMessage is added, and only Message0 is handed
    // over as messageObj. The others are named Message1 up to kSlotCount - 1 beside it in the same
    // layer.
    void SetUp() override {
        UiTest::SetUp();
        engine::UiBuilder layer = canvas->Child("UIMessage").Stretch();
        for (int i = 0; i < UIMessage::kSlotCount; ++i) {
            layer.Child("Message" + std::to_string(i), [](engine::UiBuilder& s) {
                s.Size({1000, 64}).Group(0, false, false);
                s.Child("Text").Label("");
                s.Child("Icon").Image();
            });
        }
        engine::UiBuilder panel = layer.Child("Panel").Group(0, false, false).Active(false);
        panel.Child("Img").Image();
        panel.Child("Name").Label("");
        panel.Child("Desc").Label("");
        layer.Child("MainText").Label("").Active(false);

        msg = layer.go()->AddComponent<UIMessage>();
        msg->messageObj = layer.Find("Message0").go();
        msg->panel = panel.go();
        msg->panelImg = panel.Find("Img").Get<engine::Image>();
        msg->panelName = panel.Find("Name").Get<engine::Text>();
        msg->panelDesc = panel.Find("Desc").Get<engine::Text>();
        msg->MainText = layer.Find("MainText").Get<engine::Text>();
    }
    void TearDown() override {
        // The time scale is global, so a test that changed it would otherwise slow or stop the
        // tests after it.
        engine::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
    }

    // Steps 60 frames per real second for `seconds`.
    void Run(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // at() throws on an index outside the list, so a slot that was never collected fails the test
    // clearly.
    const UIMessage::UIMsgItem& Slot(int i) const { return msg->msgList.at(static_cast<size_t>(i)); }
    float PanelAlpha() const { return msg->panel->GetComponent<engine::CanvasGroup>()->alpha; }

    UIMessage* msg = nullptr;
};

}  // namespace uitest
