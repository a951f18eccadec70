// AdLayout: a gold-framed offer button with its two amounts; a dark full-screen advertisement card.
#include "content/ui/AdLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

// Builds the two advertisement screens, both hidden at first. The offer button is a plain object
// whose amount labels are reached by child index, so the order in which its children are created
// is part of its contract. The test advertisement instead gets a PopupTestAd component, which
// receives the countdown text and the window and is called by the close button.
engine::GameObject* BuildAdRewardButton(engine::Transform* parent) {
    UiBuilder b = UiBuilder::Of(parent->gameObject()).Child("RewardBtn");
    b.Anchor({0, 1}).Pivot({0, 1}).At({40, -150}).Size({300, 150}).Image(kFrame, RoundedSprite());
    AddButtonBase(b);
    // 0 face, 1 title, 2 gold icon, 3 gold label, 4 ruby icon, 5 ruby label.
    b.Child("Face", [](UiBuilder& f) {
        // The inset of 4 on each side lets the frame image behind show as a thin rim.
        f.Stretch(4, 4, 4, 4).Image(kButtonPremium, RoundedSprite());
        // The decorative children ignore raycasts, which leaves the button's own image as the tap
        // target.
        NoRaycast(f);
    });
    b.Child("Title", [](UiBuilder& t) {
        t.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -8}).Size({-16, 44});
        TermLabel(t, "AdRewardBtn", 28, kText);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    // Adds one icon and then its label. Gold must be added before ruby, straight after the face
    // and title, to keep the labels at 3 and 5. Rows are 40 high, so y 10 and 54 cover 10 to 50
    // and 54 to 94, below the title, which ends at 150 - 8 - 44 = 98.
    auto amount = [&b](const char* icon, const char* label, const IconDef& def, float y) {
        b.Child(icon, [&def, y](UiBuilder& i) {
            i.Anchor({0, 0}).Pivot({0, 0}).At({24, y}).Size({40, 40}).Image(Color::white(), Icon(def));
            NoRaycast(i);
        });
        b.Child(label, [y](UiBuilder& t) {
            t.Anchor({0, 0}).Pivot({0, 0}).At({74, y}).Size({200, 40}).Label("x0", 28, kTitle,
                                                                             TextAnchor::MiddleLeft);
            t.Get<engine::Text>()->raycastTarget = false;
        });
    };
    amount("GoldIcon", "Gold", icons::kGold, 54);
    amount("RubyIcon", "Ruby", icons::kRuby, 10);
    b.Active(false);
    return b.go();
}

PopupTestAd* BuildTestAd() {
    UiBuilder canvas = UiBuilder::CreateCanvas("TestAdCanvas", 100);
    canvas.Get<engine::Canvas>()->screenMatchMode = engine::ScreenMatchMode::Expand;
    // The component sits on the canvas object and not on "TestAd", so switching the window off
    // leaves the component's own object active.
    auto* popup = canvas.go()->AddComponent<PopupTestAd>();
    UiBuilder ad = canvas.Child("TestAd");
    ad.Stretch().Image(Color{0.03f, 0.03f, 0.05f, 1});
    ad.Child("Title", [](UiBuilder& t) {
        t.Anchor({0.5f, 0.5f}).At({0, 120}).Size({1400, 120});
        TermLabel(t, "TestAdTitle", kBannerSize, kTitle);
    });
    ad.Child("Desc", [](UiBuilder& t) {
        t.Anchor({0.5f, 0.5f}).At({0, -10}).Size({1400, 100});
        TermLabel(t, "TestAdDesc", kBodySize, kTextDim);
    });
    ad.Child("Countdown", [popup](UiBuilder& t) {
        t.Anchor({0.5f, 0.5f}).At({0, -130}).Size({900, 80}).Label("", kTitleSize, kText);
        popup->countdown = t.Get<engine::Text>();
    });
    // The callback holds a Ref and tests it, so a tap does nothing once the popup is gone.
    engine::Ref<PopupTestAd> self(popup);
    UiBuilder close = MakeButton(ad, "CloseBtn", "Close", {0, 0}, {240, 90}, kButtonNeutral, [self] {
        if (self) self->Close();
    });
    // MakeButton places by offset alone, so the button is moved afterwards to the top right
    // corner, 40 in from both edges.
    close.Anchor({1, 1}).Pivot({1, 1}).At({-40, -40});
    ad.Active(false);
    popup->window = ad.go();
    return popup;
}

}  // namespace legion
