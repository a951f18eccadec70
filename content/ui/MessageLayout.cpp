// MessageLayout: toast slots stacked below the status bar, a framed announcement panel, the banner text.
#include "content/ui/MessageLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

// The announcement sits under the status bar; the toast column below it, slot 0 on top.
constexpr float kPanelY = 290;
// Centred at y 290 with a height of 260, the panel spans 160 to 420. Slot 0, centred at 90 and 56
// tall, ends at 118, so 42 px stay free between them.
constexpr Vec2 kPanelSize{1120, 260};
constexpr Vec2 kSlotSize{1000, 56};
constexpr float kFirstSlotY = 90;
// The slot height of 56 plus a gap of 6; raise it along with kSlotSize or the toasts will overlap.
constexpr float kSlotStep = 62;
constexpr float kIconSize = 46;

// Slots go downwards from the first: index 0 is centred at y 90, index 1 at 28, index 2 at -34.
// The name carries the index, and BuildUIMessage looks up "Message0" by it.
void BuildSlot(UiBuilder& layer, int index) {
    layer
        .Child("Message" + std::to_string(index),
               [](UiBuilder& slot) {
                   // The group starts at zero alpha, so a slot is invisible while its object stays
                   // active, and it never blocks taps.
                   slot.Size(kSlotSize).Image(kPanelSoft).Group(0, false, false);
                   slot.Get<engine::Image>()->raycastTarget = false;
                   // Child 0: the text, right of the icon's place.
                   slot.Child("Text", [](UiBuilder& t) {
                       // The icon spans 27 to 73 from the left edge. The text starts at 96 with or
                       // without an icon, so all toasts line up.
                       t.Stretch(96, 0, 24, 0).Label("", kToastSize, kText, TextAnchor::MiddleLeft);
                   });
                   // Child 1: the optional icon.
                   slot.Child("Icon", [](UiBuilder& i) {
                       i.Anchor({0, 0.5f}).At({50, 0}).Size({kIconSize, kIconSize}).Image();
                       i.Get<engine::Image>()->preserveAspect = true;
                       i.Get<engine::Image>()->raycastTarget = false;
                   });
               })
        .At({0, kFirstSlotY - kSlotStep * static_cast<float>(index)});
}

void BuildPanel(UiBuilder& layer) {
    layer.Child("Panel", [](UiBuilder& p) {
        // Starts with zero alpha as well as being deactivated in BuildUIMessage, so showing it
        // takes both an active object and a raised alpha.
        p.At({0, kPanelY}).Size(kPanelSize).Image(kFrame).Group(0, false, false);
        p.Get<engine::Image>()->raycastTarget = false;
        p.Child("Bg", [](UiBuilder& b) {
            b.Stretch(4, 4, 4, 4).Image(kPanel);
            b.Get<engine::Image>()->raycastTarget = false;
        });
        p.Child("Img", [](UiBuilder& i) {
            i.Anchor({0, 0.5f}).At({140, 0}).Size({200, 200}).Image();
            i.Get<engine::Image>()->preserveAspect = true;
            i.Get<engine::Image>()->raycastTarget = false;
        });
        p.Child("Name", [](UiBuilder& n) {
            // On the 1120 px panel the width is 1120 - 340 = 780 and the centre is at 560 + 130 =
            // 690, so the name spans 300 to 1080. That matches the description's side margins of
            // 300 and 40.
            n.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({130, -30}).Size({-340, 70});
            n.Label("", kTitleSize, kTitle, TextAnchor::MiddleLeft);
        });
        p.Child("Desc", [](UiBuilder& d) {
            // The name ends 100 px below the top, so the top margin of 108 leaves 8 px between
            // them and 126 px of height for the text.
            d.Stretch(300, 26, 40, 108).Label("", kBodySize, kTextDim, TextAnchor::UpperLeft);
        });
    });
}

}  // namespace

// Creates the children first and wires the component afterwards, because its fields are found by
// child name. Renaming a child in BuildSlot or BuildPanel means changing the lookup here too.
UIMessage* BuildUIMessage(engine::Transform* canvasRoot) {
    UiBuilder layer = UiBuilder::Of(canvasRoot->gameObject()).Child("UIMessage");
    layer.Stretch();
    for (int i = 0; i < UIMessage::kSlotCount; ++i) BuildSlot(layer, i);
    BuildPanel(layer);
    layer.Child("MainText", [](UiBuilder& m) {
        m.At({0, 0}).Size({1600, 140}).Label("", kBannerSize, kTitle, TextAnchor::MiddleCenter);
    });

    auto* msg = layer.go()->AddComponent<UIMessage>();
    engine::Transform* t = layer.go()->transform();
    // Only slot 0 is handed over, and it is dereferenced without a check, so kSlotCount must be at
    // least 1.
    msg->messageObj = t->Find("Message0")->gameObject();
    UiBuilder panel = layer.Find("Panel");
    msg->panel = panel.go();
    msg->panelImg = panel.Find("Img").Get<engine::Image>();
    msg->panelName = panel.Find("Name").Get<engine::Text>();
    msg->panelDesc = panel.Find("Desc").Get<engine::Text>();
    msg->MainText = layer.Find("MainText").Get<engine::Text>();
    panel.go()->SetActive(false);
    // The banner has no canvas group, so its active flag is what hides it.
    msg->MainText->gameObject()->SetActive(false);
    return msg;
}

}  // namespace legion
