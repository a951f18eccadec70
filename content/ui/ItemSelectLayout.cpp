// ItemSelectLayout: a dimmed dialog with three item cards: the icon in its grade frame, name, grade and
// level, the description and a take button.
#include "content/ui/ItemSelectLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds a centred dialog whose "Cards" row starts empty, plus one inactive card kept beside the
// window as the template. BuildItemSelectPopup makes the window first, then has BuildCard fill the
// template, and ends by giving the popup component both the template and the row. Texts and icon
// are left blank for whoever fills a card. The result is returned inactive.
constexpr Vec2 kWindowSize{1640, 860};
constexpr Vec2 kCardSize{480, 620};

void BuildCard(UiBuilder& card) {
    MakeCard(card, kCardSize, kFrame);
    NoRaycast(card);
    card.Child("Frame", [](UiBuilder& f) {
        f.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -24}).Size({200, 200}).Image(kCardEdge, RoundedSprite());
        NoRaycast(f);
    });
    // Drawn after "Frame" and so over it: 160 inside 200, set 20 lower, leaves an even rim of 20.
    card.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -44}).Size({160, 160}).Image();
        i.Get<engine::Image>()->preserveAspect = true;
        NoRaycast(i);
    });
    card.Child("Grade", [](UiBuilder& g) {
        TopLeft(g, 36, 30, 100, 50).Label("", 40, kTitle, TextAnchor::MiddleLeft);
    });
    card.Child("Lv", [](UiBuilder& l) {
        l.Anchor({1, 1}).Pivot({1, 1}).At({-36, -30}).Size({100, 50});
        l.Label("", 34, kText, TextAnchor::MiddleRight);
    });
    card.Child("Name", [](UiBuilder& n) {
        TopLeft(n, 20, 240, 440, 56).Label("", 38, kTitle, TextAnchor::MiddleCenter);
    });
    card.Child("Desc", [](UiBuilder& d) {
        TopLeft(d, 30, 304, 420, 200).Label("", 24, kText, TextAnchor::UpperCenter);
    });
    // The position given here is replaced by the next line, which pins the button to the card's
    // bottom centre. Its top is then 620 - 14 - 74 = 532 down, clear of the description's end at
    // 504.
    UiBuilder btn = MakeButton(card, "Btn", "TakeItem", {0, 0}, {300, 74}, kButtonGreen);
    btn.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 14});
}

}  // namespace

ItemSelectPopup* BuildItemSelectPopup(engine::Transform* popupRoot) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("ItemSelectPopup");
    UiBuilder window = MakeDialog(root, kWindowSize, "ChooseItem");
    window.Child("Hint", [](UiBuilder& h) {
        h.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -96}).Size({-80, 40});
        TermLabel(h, "ChooseItemDesc", 26, kTextDim);
    });
    UiBuilder cards = window.Child("Cards");
    // Three cards take 3 x 480 + 2 x 20 = 1480 of the 1580 left between the side insets.
    cards.Stretch(30, 30, 30, 140).HorizontalLayout(20, {}, TextAnchor::MiddleCenter);
    // A child of the root, not of "Cards", so the row's layout does not count the template.
    UiBuilder card = root.Child("ItemCard");
    BuildCard(card);
    card.Active(false);

    auto* popup = root.go()->AddComponent<ItemSelectPopup>();
    popup->itemSlot = card.go();
    popup->itemPanel = cards.go();
    root.Active(false);
    return popup;
}

}  // namespace legion
