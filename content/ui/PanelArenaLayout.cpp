// PanelArenaLayout: the run's banner at the top, the item strip down the left, the tree button at the
// bottom left and the start button at the bottom right, clear of the board.
#include "content/ui/PanelArenaLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr engine::Vec2 kButtonSize{300, 110};
constexpr float kStripCell = 84;

void BuildStripSlot(UiBuilder& slot) {
    slot.Size({kStripCell, kStripCell}).Image(kCardEdge, RoundedSprite());
    NoRaycast(slot);
    slot.Child("Icon", [](UiBuilder& i) {
        i.Stretch(8, 8, 8, 8).Image();
        i.Get<engine::Image>()->preserveAspect = true;
        NoRaycast(i);
    });
    slot.Child("Lv", [](UiBuilder& t) {
        t.AnchorTop(26).Label("", 20, kText, TextAnchor::UpperRight);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    slot.Child("Grade", [](UiBuilder& t) {
        t.AnchorBottom(26).Label("", 20, kTitle, TextAnchor::LowerLeft);
        t.Get<engine::Text>()->raycastTarget = false;
    });
}

}  // namespace

PanelArenaMain* BuildPanelArenaMain(engine::Transform* panelRoot) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("PanelArenaMain");
    root.Stretch().Active(false);
    auto* panel = root.go()->AddComponent<PanelArenaMain>();
    // Below the castle bars band, as the home screen's stage banner.
    UiBuilder frame = root.Child("StageFrame");
    frame.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -150}).Size({640, 96}).Image(kPanelSoft);
    NoRaycast(frame);
    frame.Child("StageText", [](UiBuilder& t) {
        t.Stretch(24, 0, 300, 0).Label("Stage1", kTitleSize, kTitle, TextAnchor::MiddleLeft);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    UiBuilder points = frame.Child("Points");
    points.Anchors({1, 0}, {1, 1}).Pivot({1, 0.5f}).Size({280, 0}).At({-10, 0});
    PriceTag(points, icons::kArenaPoint, kCountSize, 44);
    points.Find("Price").go()->name = "Text";
    // The picked items nobody wears, down the left edge.
    UiBuilder strip = root.Child("ItemStrip");
    strip.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({48, -20}).Size({2 * kStripCell + 10, 460});
    strip.Grid({kStripCell, kStripCell}, {10, 10}, 2);
    UiBuilder slot = root.Child("ItemStripSlot");
    BuildStripSlot(slot);
    slot.Active(false);
    // The arena castle tree and the start, at the foot.
    MakeButton(root, "TreeBtn", "ArenaSkillTree", {0, 0}, kButtonSize, kButtonTeal, {}, 34)
        .Anchor({0, 0})
        .Pivot({0, 0})
        .At({48, 48});
    MakeButton(root, "StartBtn", "StartBattle", {0, 0}, {420, 130}, kButtonConfirm, {}, 52)
        .Anchor({1, 0})
        .Pivot({1, 0})
        .At({-48, 48});
    return panel;
}

}  // namespace legion
