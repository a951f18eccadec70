// PanelMeterLayout: a dark framed list of damage rows with share bars, size and close buttons.
#include "content/ui/PanelMeterLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

// Width and height of one damage row. The 58 units of height hold the name in a 26-high strip (2
// from the top, 30 from the bottom) and the bar group in a 23-high strip below it, so a new height
// means redoing those insets.
constexpr Vec2 kRowSize{236, 58};
// Gap to the screen's side edge. It is added for the player's meter and subtracted for the
// enemy's.
constexpr float kEdgeInset = 24;
constexpr float kCentreY = 40;
constexpr Color kPlayerBar{0.30f, 0.72f, 1.0f, 1};
constexpr Color kEnemyBar{0.95f, 0.34f, 0.30f, 1};
constexpr Color kRow{0.12f, 0.15f, 0.23f, 0.92f};
constexpr Color kSmallButton{0.20f, 0.26f, 0.40f, 1};

// The row: portrait at the left, name above the bar, value text on the bar.
void BuildRow(UiBuilder& row, Color barColor) {
    row.Size(kRowSize).Image(kRow, lobbywidgets::RoundedSprite());
    lobbywidgets::NoRaycast(row);
    row.Child("Portrait", [](UiBuilder& p) {
        // Centred 27 from the left and 44 wide, the portrait spans 5 to 49, which keeps it clear
        // of the name and the bar that both start at 54.
        p.Anchor({0, 0.5f}).At({27, 0}).Size({44, 44}).Image();
        p.Get<engine::Image>()->preserveAspect = true;
        lobbywidgets::NoRaycast(p);
    });
    row.Child("Name",
              [](UiBuilder& n) { n.Stretch(54, 30, 6, 2).Label("", 20, kText, TextAnchor::MiddleLeft); });
    row.Child("Group", [barColor](UiBuilder& g) {
        g.Stretch(54, 5, 6, 30);
        g.Child("Bar", [barColor](UiBuilder& b) {
            b.Stretch().Slider(0, 1, 0, barColor, Color{0.05f, 0.06f, 0.10f, 1});
            // The slider is only a display of the damage share, so input on it is turned off and a
            // drag cannot change the value.
            b.Get<engine::Slider>()->SetInteractable(false);
        });
        g.Child("Gloss", [](UiBuilder& s) {
            s.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 6}).Image(Color{1, 1, 1, 0.12f});
            lobbywidgets::NoRaycast(s);
        });
        // The icon spans 2 to 16 at the bar's left end. The value text starts at 18 for that
        // reason and is right-aligned, so long numbers grow towards the icon.
        g.Child("Icon", [](UiBuilder& i) {
            i.Anchor({0, 0.5f}).At({9, 0}).Size({14, 14});
            i.Image(Color::white(), Icon(icons::kDamage));
            lobbywidgets::NoRaycast(i);
        });
        g.Child("Divider", [](UiBuilder& d) {
            d.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 1}).Image(Color{0, 0, 0, 0.4f});
            lobbywidgets::NoRaycast(d);
        });
        g.Child("Value",
                [](UiBuilder& v) { v.Stretch(18, 0, 3, 0).Label("", 15, kText, TextAnchor::MiddleRight); });
    });
}

}  // namespace

PanelMeter* BuildPanelMeter(engine::Transform* parent, bool isPlayer) {
    // One number serves as both anchor and pivot x, so the frame's outer edge is what gets placed.
    // On a 1920-wide canvas the player's left edge lands at 24 and the enemy's right edge at 1896,
    // whatever the frame's width.
    float side = isPlayer ? 0.0f : 1.0f;
    UiBuilder root =
        UiBuilder::Of(parent->gameObject()).Child(isPlayer ? "PanelMeterPlayer" : "PanelMeterEnemy");
    root.Anchor({side, 0.5f}).Pivot({side, 0.5f}).At({isPlayer ? kEdgeInset : -kEdgeInset, kCentreY});
    root.Size(PanelMeter::kSmallSize);
    Color barColor = isPlayer ? kPlayerBar : kEnemyBar;

    UiBuilder size = root.Child("Size");
    // Pinned by its top centre, so a change of height made through sizePanel moves the lower edge
    // and leaves the title and buttons where they are.
    size.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, 0}).Size(PanelMeter::kSmallSize);
    size.Image(kFrame, lobbywidgets::RoundedSprite());
    size.Child("Bg", [](UiBuilder& bg) {
        bg.Stretch(3, 3, 3, 3).Image(kPanel, lobbywidgets::RoundedSprite());
        bg.Get<engine::Image>()->raycastTarget = false;
    });
    size.Child("Title", [isPlayer](UiBuilder& t) {
        // The title is 100 narrower than the frame and shifted 45 left, so it ends 95 from the
        // right edge. The buttons reach 84 in from that edge, which leaves 11 between them.
        t.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({-45, -4}).Size({-100, 36});
        t.Label(isPlayer ? "Your damage" : "Enemy damage", 20, kTitle, TextAnchor::MiddleLeft);
    });
    UiBuilder scroll = size.Child("Scroll");
    scroll.Stretch(10, 10, 10, 42).ScrollView(true, 6);
    // Zero alpha hides the scroll area's own image while keeping the component, and the panel
    // colour behind shows through.
    scroll.Get<engine::Image>()->color = Color{0, 0, 0, 0};
    UiBuilder content = scroll.Content();
    if (auto* layout = content.Get<engine::VerticalLayoutGroup>())
        layout->childAlignment = TextAnchor::UpperCenter;

    auto* meter = root.go()->AddComponent<PanelMeter>();
    // The click handlers below hold this reference and test it first, so a click that arrives
    // after the meter is destroyed does nothing.
    engine::Ref<PanelMeter> self(meter);
    UiBuilder up = lobbywidgets::MakeButton(
        size, "BtnUp", "+", {0, 0}, {36, 32}, kSmallButton,
        [self] {
            if (self) self->SizeUp();
        },
        24);
    UiBuilder small = lobbywidgets::MakeButton(
        size, "BtnSmall", "-", {0, 0}, {36, 32}, kSmallButton,
        [self] {
            if (self) self->SizeSmall();
        },
        24);
    // The frame starts at the small size, so only the enlarge button is shown at first. Both
    // buttons get the same spot, and having both active would stack them.
    small.Active(false);
    UiBuilder close = lobbywidgets::MakeButton(
        size, "BtnClose", "x", {0, 0}, {36, 32}, kSmallButton,
        [self] {
            if (self) self->ClosePanel();
        },
        22);
    close.Anchors({1, 1}, {1, 1}).Pivot({1, 1}).At({-6, -6});
    // The enlarge / shrink pair sits left of the close button whatever the frame's height.
    up.Anchors({1, 1}, {1, 1}).Pivot({1, 1}).At({-48, -6});
    small.Anchors({1, 1}, {1, 1}).Pivot({1, 1}).At({-48, -6});

    // The row template hangs under the root and not in the list's content, so the layout group
    // never counts it as a row. It stays inactive; the meter receives it as damageSlot.
    UiBuilder slot = root.Child("DamageSlot");
    BuildRow(slot, barColor);
    slot.Active(false);

    meter->damageSlot = slot.go();
    meter->slotPanel = content.go();
    meter->scroll = scroll.Get<engine::ScrollRect>();
    meter->sizePanel = size.rect();
    meter->upBtn = up.go();
    meter->smallBtn = small.go();
    return meter;
}

void BuildPanelMeters(engine::Transform* parent, MeterManager& meter, PanelMeter** player,
                      PanelMeter** enemy) {
    // Both meters are built in full before Bind receives them, because the service is bound to the
    // pair in one call. Either out pointer may be null when the caller has no use for that meter.
    PanelMeter* p = BuildPanelMeter(parent, true);
    PanelMeter* e = BuildPanelMeter(parent, false);
    PanelMeter::Bind(meter, p, e);
    if (player) *player = p;
    if (enemy) *enemy = e;
}

}  // namespace legion
