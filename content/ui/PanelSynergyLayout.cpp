// PanelSynergyLayout: framed synergy lists with icon, count and coloured thresholds per row; the home and
// battle placements; the tooltip canvas.
#include "content/ui/PanelSynergyLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/UISkillTooltip.h"
#include "game/ui/UISynergyTootip.h"

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;

namespace legion {

using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr float kRowHeight = 60;
constexpr Vec2 kHomeListSize{460, 600};
constexpr Vec2 kBattleListSize{360, 420};
constexpr Vec2 kToggleSize{150, 48};
// The player's meter: its root's left edge and centre (PanelMeterLayout), so the list shares its area.
constexpr float kMeterInset = 24;
constexpr float kMeterCentreY = 40;

void BuildRow(UiBuilder& row, float width, int fontSize) {
    // Takes the pointer: the row's UITooltipSlot opens the synergy tooltip.
    row.Size({width, kRowHeight}).Image(kPanelInset, RoundedSprite());
    row.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0, 0.5f}).At({34, 0}).Size({46, 46}).Image(Color::white(), Icon(icons::kTribe));
        i.Get<engine::Image>()->preserveAspect = true;
        NoRaycast(i);
    });
    row.Child("CountFrame", [](UiBuilder& f) {
        f.Anchor({1, 0.5f}).Pivot({1, 0.5f}).At({-10, 0}).Size({46, 40}).Image(kCardEdge, RoundedSprite());
        NoRaycast(f);
        f.Child("Count", [](UiBuilder& c) { c.Stretch().Label("", 26, kText, TextAnchor::MiddleCenter); });
    });
    row.Child("Title", [fontSize](UiBuilder& t) {
        t.Stretch(66, 0, 62, 0).Label("", fontSize, kText, TextAnchor::MiddleLeft);
    });
}

}  // namespace

PanelSynergy* BuildPanelSynergy(engine::Transform* parent, Vec2 size) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child("PanelSynergy");
    UiBuilder face = MakeCard(root, size, kFrame, 3, "Bg");
    face.Get<engine::Image>()->color = kPanel;
    auto* panel = root.go()->AddComponent<PanelSynergy>();
    engine::Ref<PanelSynergy> self(panel);
    root.Child("Title", [](UiBuilder& t) {
        TopLeft(t, 20, 8, 300, 48);
        TermLabel(t, "Synergy", 30, kTitle, TextAnchor::MiddleLeft);
    });
    MakeButton(
        root, "BtnClose", "X", {0, 0}, {48, 44}, kButtonGrey,
        [self] {
            if (self) self->ClosePanel();
        },
        26)
        .Anchor({1, 1})
        .Pivot({1, 1})
        .At({-8, -8});
    UiBuilder scroll = root.Child("Scroll");
    scroll.Stretch(10, 10, 10, 62).ScrollView(true, 6);
    scroll.Get<engine::Image>()->color = Color::clear();
    UiBuilder content = scroll.Content();
    if (auto* layout = content.Get<engine::VerticalLayoutGroup>())
        layout->childAlignment = TextAnchor::UpperCenter;
    UiBuilder slot = root.Child("SynergySlot");
    // Narrow lists (the battle screen's) take a smaller type, so a title keeps to one line.
    BuildRow(slot, size.x - 28, size.x < 400 ? 20 : 24);
    slot.Active(false);
    panel->synergyPanelOut = content.go();
    panel->synergySlotOut = slot.go();
    root.Active(false);
    return panel;
}

engine::GameObject* BuildHomeSynergy(engine::Transform* homePanel, PanelSynergy** panel) {
    UiBuilder group = UiBuilder::Of(homePanel->gameObject()).Child("SynergyHome");
    group.Stretch();
    PanelSynergy* list = BuildPanelSynergy(group.go()->transform(), kHomeListSize);
    // At the right, under the stage banner and clear of the start button.
    UiBuilder::Of(list->gameObject()).Anchor({1, 1}).Pivot({1, 1}).At({-48, -150});
    engine::Ref<PanelSynergy> self(list);
    MakeButton(
        group, "SynergyBtn", "Synergy", {0, 0}, {260, 100}, kButtonTeal,
        [self] {
            if (self) self->Open();
        },
        42)
        .Anchor({1, 1})
        .Pivot({1, 1})
        .At({-48, -150});
    // The list opens over its button.
    list->transform()->SetAsLastSibling();
    if (panel) *panel = list;
    return group.go();
}

PanelSynergy* BuildBattleSynergy(engine::Transform* meters, PanelMeter& playerMeter) {
    PanelSynergy* list = BuildPanelSynergy(meters, kBattleListSize);
    // The meter's area: the same left edge, the top at the meter's top.
    float meterTop = kMeterCentreY + PanelMeter::kSmallSize.y * 0.5f;
    UiBuilder::Of(list->gameObject()).Anchor({0, 0.5f}).Pivot({0, 1}).At({kMeterInset, meterTop});
    list->meterTrans = playerMeter.gameObject();
    playerMeter.synergyTrans = list->gameObject();
    engine::Ref<PanelSynergy> self(list);
    engine::Ref<PanelMeter> meter(&playerMeter);
    UiBuilder toggles = UiBuilder::Of(meters->gameObject()).Child("MeterToggles");
    toggles.Anchor({0, 0.5f})
        .Pivot({0, 0})
        .At({kMeterInset, meterTop + 8})
        .Size({2 * kToggleSize.x + 10, kToggleSize.y});
    MakeButton(
        toggles, "MeterBtn", "DamageMeter", {0, 0}, kToggleSize, kButtonBlue,
        [meter] {
            if (meter) meter->Open();
        },
        24)
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f});
    MakeButton(
        toggles, "SynergyBtn", "Synergy", {0, 0}, kToggleSize, kButtonTeal,
        [self] {
            if (self) self->Open();
        },
        24)
        .Anchor({1, 0.5f})
        .Pivot({1, 0.5f});
    return list;
}

namespace {

// The tooltip's frame, icon, title and body; the component goes on last, so that it wakes (publishing
// itself and hiding) with its parts set.
template <class T>
void BuildTooltip(UiBuilder& canvas, const char* name, Vec2 size) {
    UiBuilder root = canvas.Child(name);
    root.Anchor({0, 0}).Pivot({0, 0.5f}).Size(size).Image(kFrame, RoundedSprite()).Group(1, false, false);
    NoRaycast(root);
    root.Child("Bg", [](UiBuilder& b) {
        b.Stretch(3, 3, 3, 3).Image(kPanelSolid, RoundedSprite());
        NoRaycast(b);
    });
    UiBuilder icon = root.Child("Icon");
    TopLeft(icon, 16, 16, 64, 64).Image(Color::white(), Icon(icons::kTribe));
    NoRaycast(icon);
    UiBuilder title = root.Child("Title");
    TopLeft(title, 96, 14, size.x - 112, 68).Label("", 28, kTitle, TextAnchor::MiddleLeft);
    UiBuilder body = root.Child("Text");
    body.Stretch(16, 14, 16, 92).Label("", 22, kText, TextAnchor::UpperLeft);
    auto* tooltip = root.go()->AddComponent<T>();
    tooltip->iconImg = icon.Get<engine::Image>();
    tooltip->name1 = title.Get<engine::Text>();
    tooltip->text1 = body.Get<engine::Text>();
}

}  // namespace

void BuildTooltips() {
    // Its own canvas: the placement maps pointer pixels to a 1920-wide space, which a width-matched
    // canvas is on every window.
    UiBuilder canvas = UiBuilder::CreateCanvas("TooltipCanvas", 50);
    BuildTooltip<UISkillTooltip>(canvas, "SkillTooltip", Vec2{640, 260});
    BuildTooltip<UISynergyTootip>(canvas, "SynergyTooltip", Vec2{500, 240});
}

}  // namespace legion
