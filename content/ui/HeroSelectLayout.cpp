// HeroSelectLayout: a dimmed dialog with three tall hero cards and a recruit button on each.
#include "content/ui/HeroSelectLayout.h"

#include "content/ui/HeroArt.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

constexpr Vec2 kWindowSize{1760, 900};
// Three cards with the row's gaps of 10 take 3 * 520 + 2 * 10 = 1580 units, inside the 1700 that
// the Cards area leaves of the window's width.
constexpr Vec2 kCardSize{520, 700};
constexpr Color kPortrait{0.09f, 0.11f, 0.18f, 1};

// Builds the card template. The popup finds these children by name, so renaming one here breaks it
// there. The rows are placed by fixed distances from the card's top, so making one taller means
// moving those below it.
void BuildCard(UiBuilder& card) {
    lobbywidgets::MakeCard(card, kCardSize, kFrame);
    lobbywidgets::NoRaycast(card);
    // Portrait with grade and level over it.
    card.Child("PortraitBg", [](UiBuilder& p) {
        p.Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .At({0, -20})
            .Size({270, 270})
            .Image(kPortrait, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(p);
    });
    // Icon and Portrait share one rectangle, the first for a sprite and the second for a raw
    // texture. At 260 in a 270 background, set 5 lower, they leave an even border of 5.
    card.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -25}).Size({260, 260}).Image();
        lobbywidgets::NoRaycast(i);
    });
    card.Child("Portrait", [](UiBuilder& p) {
        p.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -25}).Size({260, 260}).RawImage(nullptr);
        p.Get<engine::RawImage>()->raycastTarget = false;
    });
    card.Child("Star", [](UiBuilder& s) {
        s.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({-112, -28}).Size({56, 56});
        s.Image(Color::white(), Icon(icons::kGradeStar));
        lobbywidgets::NoRaycast(s);
    });
    // Has the same rectangle as Star and is added after it, so the grade number is centred on the
    // star.
    card.Child("GradeText", [](UiBuilder& g) {
        g.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({-112, -28}).Size({56, 56});
        g.Label("1", 28, kTextOnGold, TextAnchor::MiddleCenter);
    });
    // Covers 240 to 286 below the card's top, which puts the level over the lower edge of the
    // portrait (25 to 285).
    card.Child("LvText", [](UiBuilder& l) {
        l.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -240}).Size({260, 46}).Label("Lv.1", 30, kText,
                                                                                 TextAnchor::MiddleCenter);
    });
    card.Child("Name", [](UiBuilder& n) {
        lobbywidgets::TopLeft(n, 20, 296, 480, 54).Label("", 42, kTitle, TextAnchor::MiddleCenter);
    });
    card.Child("UnitGrade", [](UiBuilder& g) {
        lobbywidgets::TopLeft(g, 20, 348, 480, 36).Label("", 28, kText, TextAnchor::MiddleCenter);
    });
    card.Child("TypeIcon", [](UiBuilder& i) {
        lobbywidgets::TopLeft(i, 30, 392, 40, 40).Image(Color::white(), Icon(icons::kUnitType));
        lobbywidgets::NoRaycast(i);
    });
    card.Child("TypeName", [](UiBuilder& t) {
        lobbywidgets::TopLeft(t, 80, 392, 410, 40).Label("", 28, kText, TextAnchor::MiddleLeft);
    });
    card.Child("TypeDesc", [](UiBuilder& t) {
        lobbywidgets::TopLeft(t, 30, 436, 460, 34).Label("", 21, kTextDim, TextAnchor::MiddleLeft);
    });
    // The row holds three synergy chips: 3 * 146 plus two gaps of 10 is 458 of the 460 units. A
    // wider chip or a fourth one would not fit at full size.
    card.Child("Tribes", [](UiBuilder& r) {
        lobbywidgets::TopLeft(r, 30, 474, 460, 44).HorizontalLayout(10, {}, TextAnchor::MiddleCenter);
    });
    // The box ends 610 below the card's top, and the recruit button starts at 700 - 14 - 74 = 612,
    // so there is no room to grow the box without moving the button.
    card.Child("SkillBox", [](UiBuilder& b) {
        lobbywidgets::TopLeft(b, 20, 524, 480, 86).Image(kPanelInset, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(b);
    });
    // The icon takes the pointer for the skill tooltip.
    card.Child("SkillIcon", [](UiBuilder& i) { lobbywidgets::TopLeft(i, 32, 536, 62, 62).Image(kCardEdge); });
    // Starts at 106 to clear the skill icon, which ends at 32 + 62 = 94.
    card.Child("SkillName", [](UiBuilder& t) {
        lobbywidgets::TopLeft(t, 106, 528, 384, 34).Label("", 26, kTitle, TextAnchor::MiddleLeft);
    });
    card.Child("SkillDesc", [](UiBuilder& t) {
        lobbywidgets::TopLeft(t, 106, 562, 384, 46).Label("", 18, kText, TextAnchor::UpperLeft);
    });
    card.Child("Owned", [](UiBuilder& o) {
        o.Anchor({1, 1}).Pivot({1, 1}).At({-14, -14}).Size({76, 76});
        o.Child("Icon", [](UiBuilder& i) {
            i.Stretch().Image(Color::white(), Icon(icons::kOwned));
            lobbywidgets::NoRaycast(i);
        });
        // The owned mark starts hidden, so a card made from the template shows none until it is
        // switched on.
        o.Active(false);
    });
    // No click action is given here: the popup reaches the button by its name "Btn".
    UiBuilder btn = lobbywidgets::MakeButton(card, "Btn", lobbywidgets::TermOr("Recruit", "Recruit"), {0, 0},
                                             {300, 74}, kButtonGreen);
    // Replaces the position given to MakeButton, tying the button to the card's bottom edge.
    btn.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 14});
}

// Builds the template of one tribe chip, which the popup receives as synergySlot; its width is
// what the Tribes row of the card is measured for.
void BuildChip(UiBuilder& chip) {
    // The chip takes the pointer for its synergy tooltip.
    chip.Size({146, 42}).Image(Color{0.18f, 0.22f, 0.34f, 1}, lobbywidgets::RoundedSprite());
    // The left inset of 42 keeps the label clear of the icon, and the right one of 6 keeps it off
    // the rounded edge.
    chip.Child("Text",
               [](UiBuilder& t) { t.Stretch(42, 0, 6, 0).Label("", 21, kText, TextAnchor::MiddleLeft); });
    chip.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0, 0.5f}).At({22, 0}).Size({32, 32});
        i.Image(Color::white(), Icon(icons::kTribe));
        lobbywidgets::NoRaycast(i);
    });
}

}  // namespace

// Builds the dialog first, then the two templates, and last hands the pieces to the popup
// component. The templates hang under the root and not under Cards, so the layout group there has
// no template among its children.
HeroSelectPopup* BuildHeroSelectPopup(engine::Transform* canvasRoot) {
    UiBuilder root = UiBuilder::Of(canvasRoot->gameObject()).Child("HeroSelectPopup");
    UiBuilder window =
        lobbywidgets::MakeDialog(root, kWindowSize, lobbywidgets::TermOr("ChooseHero", "Choose a hero"));
    window.Child("Hint", [](UiBuilder& h) {
        h.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -96}).Size({-80, 40});
        h.Label(lobbywidgets::TermOr("ChooseHeroDesc", "Recruit one of three heroes to lead a squad."), 26,
                kTextDim, TextAnchor::MiddleCenter);
    });
    UiBuilder cards = window.Child("Cards");
    // The top inset of 140 clears the hint, which ends at 96 + 40 = 136. That leaves 900 - 30 -
    // 140 = 730 units of height for cards of 700.
    cards.Stretch(30, 30, 30, 140).HorizontalLayout(10, {}, TextAnchor::MiddleCenter);
    UiBuilder card = root.Child("HeroCard");
    BuildCard(card);
    card.Active(false);
    UiBuilder chip = root.Child("SynergySlot");
    BuildChip(chip);
    chip.Active(false);

    auto* popup = root.go()->AddComponent<HeroSelectPopup>();
    popup->townSlot = card.go();
    // The badges come in the unit types' member order, so this list must not be sorted or
    // filtered.
    popup->unitTypeImageList = heroart::UnitTypeIcons();
    popup->townPanel = cards.go();
    popup->synergySlot = chip.go();
    // Hidden as the last step, so the popup starts closed.
    root.Active(false);
    return popup;
}

}  // namespace legion
