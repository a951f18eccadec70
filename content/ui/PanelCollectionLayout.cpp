// PanelCollectionLayout: rows of three cards beside the set's bonus and level.
#include "content/ui/PanelCollectionLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr Vec2 kCardSize{150, 180};
// 180 + 28 = 208 units, which leaves 14 above and below a card. The card holder's height of -28 in
// BuildRow relies on the same number.
constexpr float kRowHeight = kCardSize.y + 28;
// Three cards and two gaps of 14 make 478, and 28 units to spare make 506. The bonus text starts
// from this width.
constexpr float kCardsWidth = 3 * kCardSize.x + 2 * 14 + 28;

void BuildRow(UiBuilder& row) {
    row.Size({1400, kRowHeight}).Image(kCardEdge, RoundedSprite());
    NoRaycast(row);
    // Covers the row's own image except for a rim of 3 units, which remains visible as the border.
    // It has to be the first child so that the cards and texts draw over it.
    row.Child("Face", [](UiBuilder& f) {
        f.Stretch(3, 3, 3, 3).Image(kCard, RoundedSprite());
        NoRaycast(f);
    });
    row.Child("Cards", [](UiBuilder& c) {
        c.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).At({14, 0}).Size({kCardsWidth, -28});
        c.HorizontalLayout(14, {0, 0, 0, 0}, TextAnchor::MiddleLeft);
    });
    // Starts at 506 + 40 = 546 and is 766 units narrower than the row. In a row of 1400 it is 634
    // wide and ends at 1180, just before the level text, which begins at 1400 - 36 - 180 = 1184.
    row.Child("Bonus", [](UiBuilder& b) {
        b.Anchors({0, 0}, {1, 1})
            .Pivot({0, 0.5f})
            .At({kCardsWidth + 40, 0})
            .Size({-(kCardsWidth + 40 + 220), -20});
        b.Label("", kBodySize, kText, TextAnchor::MiddleLeft);
        Utility::SetLocalizeAddLocalize(b.Get<engine::Text>());
    });
    row.Child("Level", [](UiBuilder& l) {
        l.Anchor({1, 0.5f}).Pivot({1, 0.5f}).At({-36, 0}).Size({180, 80});
        l.Label("Lv.1", kTitleSize, kTitle, TextAnchor::MiddleRight);
    });
}

// The portrait frame's children 0-2 are its look, child 3 the portrait.
void BuildCard(UiBuilder& card) {
    // The card's own image has zero alpha; everything visible comes from the children.
    card.Size(kCardSize).Image(Color{1, 1, 1, 0});
    UiBuilder frame = card.Child("Frame");
    frame.Stretch();
    frame.Child("Edge", [](UiBuilder& e) {
        e.Stretch().Image(kFrame, RoundedSprite());
        NoRaycast(e);
    });
    frame.Child("Face", [](UiBuilder& f) {
        f.Stretch(4, 4, 4, 4).Image(kPanelInset, RoundedSprite());
        NoRaycast(f);
    });
    frame.Child("Shade", [](UiBuilder& s) {
        s.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, 4}).Size({-8, 48}).Image(Color{0, 0, 0, 0.35f});
        NoRaycast(s);
    });
    frame.Child("Portrait", [](UiBuilder& p) {
        p.Stretch(10, 10, 10, 10).Image();
        p.Get<engine::Image>()->preserveAspect = true;
        NoRaycast(p);
    });
    card.Child("Mark", [](UiBuilder& m) {
        m.Anchor({1, 1}).Pivot({1, 1}).At({-4, -4}).Size({36, 36}).Image(Color::white(), Icon(icons::kOwned));
        NoRaycast(m);
        // Hidden in the template, so a card shows the mark only after it is switched on.
        m.Active(false);
    });
    card.Child("Grade", [](UiBuilder& g) {
        TopLeft(g, 4, 4, 48, 48).Image(Color::white(), Icon(icons::kGradeStar));
        NoRaycast(g);
        g.Child("Text",
                [](UiBuilder& t) { t.Stretch().Label("1", 24, kTextOnGold, TextAnchor::MiddleCenter); });
    });
    AddButtonBase(card);
    // The button's graphic is the frame's face, because a colour change on the invisible root
    // image would not be seen. The button has to be added first.
    card.Get<ButtonBase>()->targetGraphic = card.Find("Frame/Face").Get<engine::Image>();
}

}  // namespace

PanelCollection* BuildPanelCollection(engine::Transform* panelRoot) {
    UiBuilder root = MakeLobbyWindow(panelRoot, "PanelCollection", "CollectionTitle", "Collection");
    auto* panel = AddLobbyPanel<PanelCollection>(root);
    UiBuilder list = root.Child("List");
    list.Stretch(24, 24, 24, 108);
    UiBuilder content = ScrollColumn(list, 14);
    // Both templates are children of the window and not of the scrolled content, so the column
    // reserves no space for them. They are inactive, and their copies have to be activated.
    UiBuilder row = root.Child("CollectionSlot");
    BuildRow(row);
    row.Active(false);
    UiBuilder card = root.Child("UnitSlot");
    BuildCard(card);
    card.Active(false);

    panel->collectionPanel = content.go();
    panel->collectionSlot = row.go();
    panel->unitSlot = card.go();
    root.Active(false);
    return panel;
}

}  // namespace legion
