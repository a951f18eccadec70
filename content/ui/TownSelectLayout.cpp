// TownSelectLayout: a dimmed dialog with a row of castle cards, each with picture, name, description and a
// choose button.
#include "content/ui/TownSelectLayout.h"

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

// Fits four cards: 4 x 400 plus three gaps of 20 is 1660, within the 1700 left by the side insets
// of 30. In height, 900 - 150 - 40 leaves 710 for cards of 660.
constexpr Vec2 kWindowSize{1760, 900};
constexpr Vec2 kCardSize{400, 660};

// The card; children by index: 0 the face, 1 the picture, 2 the name frame, 3 the description;
// the choose button "Btn" is found by name.
void BuildCard(UiBuilder& card) {
    lobbywidgets::MakeCard(card, kCardSize, kFrame);
    lobbywidgets::NoRaycast(card);
    // Children are found by index, so these calls must keep their order and a new child belongs
    // after them.
    card.Child("Picture", [](UiBuilder& p) {
        p.Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .At({0, -24})
            .Size({352, 300})
            .Image(Color::white(), lobbywidgets::RoundedSprite());
        p.Get<engine::Image>()->preserveAspect = true;
        lobbywidgets::NoRaycast(p);
    });
    card.Child("NameFrame", [](UiBuilder& f) {
        f.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -334}).Size({352, 64}).Image(
            Color{0.09f, 0.11f, 0.18f, 1}, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(f);
        // The name is a child of the frame, so it takes no index among the card's own children.
        f.Child("Name",
                [](UiBuilder& n) { n.Stretch(8, 0, 8, 0).Label("", 32, kTitle, TextAnchor::MiddleCenter); });
    });
    card.Child("Desc", [](UiBuilder& d) {
        // The insets are left, bottom, right, top: 660 - 130 - 410 leaves 120 for the text,
        // between the name frame, which ends at 398, and the button, whose top is 114 above the
        // card's foot.
        d.Stretch(30, 130, 30, 410).Label("", 25, kText, TextAnchor::UpperCenter);
    });
    UiBuilder btn = lobbywidgets::MakeButton(card, "Btn", lobbywidgets::TermOr("Choose", "Choose"), {0, 0},
                                             {320, 88}, kButtonGreen);
    btn.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 26});
}

}  // namespace

TownSelectPopup* BuildTownSelectPopup(engine::Transform* canvasRoot) {
    UiBuilder root = UiBuilder::Of(canvasRoot->gameObject()).Child("TownSelectPopup");
    UiBuilder window = lobbywidgets::MakeDialog(root, kWindowSize,
                                                lobbywidgets::TermOr("ChooseCastle", "Choose your castle"));
    window.Child("Hint", [](UiBuilder& h) {
        h.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -96}).Size({-80, 40});
        h.Label(
            lobbywidgets::TermOr("ChooseCastleDesc",
                                 "Your heroes fight beside this castle. Its race skill strengthens them."),
            26, kTextDim, TextAnchor::MiddleCenter);
    });
    UiBuilder cards = window.Child("Cards");
    cards.Anchors({0, 0}, {1, 1}).Stretch(30, 40, 30, 150).HorizontalLayout(20, {}, TextAnchor::MiddleCenter);
    // The template hangs under the root, not under "Cards", so the row's layout does not count it
    // as a card.
    UiBuilder slot = root.Child("TownSlot");
    BuildCard(slot);
    slot.Active(false);

    auto* popup = root.go()->AddComponent<TownSelectPopup>();
    popup->townSlot = slot.go();
    popup->townPanel = cards.go();
    root.Active(false);
    return popup;
}

// Either popup may be null: its object field in the manager is then left as it was, and its hooks
// are still set but do nothing. Hooks set earlier are replaced.
void WireStartMode(StartModeManager& start, TownSelectPopup* town, HeroSelectPopup* heroes) {
    engine::Ref<TownSelectPopup> t(town);
    engine::Ref<HeroSelectPopup> h(heroes);
    if (town) start.townSelectPopup = town->gameObject();
    if (heroes) start.heroSelectPopup = heroes->gameObject();
    // The hooks hold Refs and test them at each call, so they may outlive the popups.
    start.hooks.openCastleSelectStartMode = [t] {
        if (t) t->OpenStartMode();
    };
    start.hooks.openHeroSelectStartMode = [h] {
        if (h) h->OpenStartMode();
    };
    start.hooks.openHeroSelect = [h](int stage) {
        if (h) h->Open(stage);
    };
}

}  // namespace legion
