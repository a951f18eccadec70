// PanelMissionLayout: the tabs on the left, the rows of the chosen tab's list on the right.
#include "content/ui/PanelMissionLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr float kTabWidth = 320;
constexpr float kRowHeight = 132;

void BuildRow(UiBuilder& row) {
    // In a row 1400 wide the description spans 32 to 692, the progress block 720 to 1080, the
    // reward icon 1126 to 1210 and its amount 1226 to 1376. Widening one part means moving its
    // neighbours.
    row.Size({1400, kRowHeight}).Image(kCard, RoundedSprite());
    NoRaycast(row);
    row.Child("Desc", [](UiBuilder& d) {
        d.Anchors({0, 0}, {0.5f, 1}).Pivot({0, 0.5f}).At({32, 0}).Size({-40, -20});
        d.Label("", kBodySize, kText, TextAnchor::MiddleLeft);
        Utility::SetLocalizeAddLocalize(d.Get<engine::Text>());
    });
    // The children are found by position, with the bar first and the count fifth. A part inserted
    // before "Text" would shift the count's index, so new parts belong at the end.
    UiBuilder progress = row.Child("Slider");
    progress.Anchors({0.5f, 0.5f}, {0.5f, 0.5f}).Pivot({0, 0.5f}).At({20, 0}).Size({360, 84});
    progress.Child("Bar", [](UiBuilder& b) {
        // The bar fills heights 8 to 34 of the 84-high block, and the caption and the count share
        // the 44 at the top, from 40 up. The star at the right end is 40 high and stands on the
        // block's bottom, so it overlaps the bar's tip.
        b.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, 8}).Size({0, 26});
        b.Slider(0, 1, 0, kGold, kPanelInset);
        b.Get<engine::Slider>()->SetInteractable(false);
    });
    progress.Child("Shine", [](UiBuilder& s) {
        s.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, 26}).Size({-8, 4}).Image(Color{1, 1, 1, 0.15f});
        NoRaycast(s);
    });
    progress.Child("Goal", [](UiBuilder& g) {
        g.Anchor({1, 0}).Pivot({0.5f, 0}).At({0, 0}).Size({40, 40}).Image(Color::white(),
                                                                          Icon(icons::kGradeStar));
        NoRaycast(g);
    });
    progress.Child("Caption", [](UiBuilder& c) {
        c.Anchors({0, 1}, {0.5f, 1}).Pivot({0, 1}).At({0, 0}).Size({0, 44});
        TermLabel(c, "MissionProgress", 26, kTextDim, TextAnchor::MiddleLeft);
    });
    progress.Child("Text", [](UiBuilder& t) {
        t.Anchors({0.5f, 1}, {1, 1}).Pivot({1, 1}).At({0, 0}).Size({0, 44});
        t.Label("0/ 1", 30, kTitle, TextAnchor::MiddleRight);
    });
    UiBuilder image = row.Child("Image");
    image.Anchor({1, 0.5f}).Pivot({1, 0.5f}).At({-190, 0}).Size({84, 84}).Image(Color::white(),
                                                                                Icon(icons::kRuby));
    image.Get<engine::Image>()->preserveAspect = true;
    NoRaycast(image);
    image.Child("Amount", [](UiBuilder& t) {
        t.Anchor({1, 0.5f}).Pivot({0, 0.5f}).At({16, 0}).Size({150, 60});
        t.Label("x0", kCountSize, kTitle, TextAnchor::MiddleLeft);
    });
}

}  // namespace

// Builds the window, its single tab and the list, then hands out references in two directions: the
// tab parts go to the panel, while the list's content, the row template and the reward sprites go
// to the mission manager, which needs them to make rows.
PanelMission* BuildPanelMission(engine::Transform* panelRoot, MissionManager& missions) {
    UiBuilder root = MakeLobbyWindow(panelRoot, "PanelMission", "MissionTitle", "Missions");
    auto* panel = AddLobbyPanel<PanelMission>(root);
    engine::Ref<PanelMission> self(panel);

    UiBuilder tabs = root.Child("Tabs");
    // The column is 132 shorter than the window and moved 42 down, which leaves 108 free at the
    // top (66 + 42) and 24 at the bottom (66 - 42). The list on the right uses the same 24 and
    // 108, so the two line up.
    tabs.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).At({24, -42}).Size({kTabWidth, -132});
    UiBuilder focus = tabs.Child("Focus");
    // The focus strip is 10 wide and sits in the 24 units left free beside the tab, which is why
    // the tab is kTabWidth - 24 wide.
    TopLeft(focus, 0, 0, 10, 96).Image(kTitle, RoundedSprite());
    NoRaycast(focus);
    UiBuilder tab =
        MakeButton(tabs, "TabMissions", "TabMissions", {0, 0}, {kTabWidth - 24, 96}, kButtonGrey, [self] {
            if (self) self->Click_Tap(0);
        });
    TopLeft(tab, 24, 0, kTabWidth - 24, 96);
    UiBuilder tabIcon = tab.Child("Icon");
    tabIcon.Anchor({0, 0.5f}).At({36, 0}).Size({36, 36}).Image(Color::white(), Icon(icons::kTabActive));
    NoRaycast(tabIcon);

    UiBuilder list = root.Child("List");
    list.Stretch(kTabWidth + 48, 24, 24, 108);
    UiBuilder content = ScrollColumn(list, 14);

    // The template is kept outside the scroll content and inactive, so it neither shows nor takes
    // up space among the real rows.
    UiBuilder row = root.Child("MissionSlot");
    BuildRow(row);
    row.Active(false);

    // These lists run in parallel and are indexed by tab; index 0 is the tab whose handler calls
    // Click_Tap(0). A further tab needs an entry in each of them and a handler passing its own
    // index.
    panel->scrollRect = {list.go()};
    panel->textTap = {tab.Find("Text").Get<engine::Text>()};
    panel->iconTap = {tabIcon.Get<engine::Image>()};
    panel->spriteDefault = {Icon(icons::kTabIdle)};
    panel->spriteActive = {Icon(icons::kTabActive)};
    panel->colorDefault = kTextDim;
    panel->colorFocus = kTitle;
    panel->focus = focus.go()->transform();
    panel->menuTransform = {tab.go()->transform()};
    panel->textTap[0]->color = kTitle;  // the one tab starts chosen

    missions.slotList = content.go();
    missions.questSlot = row.go();
    missions.ruby = Icon(icons::kRuby);
    missions.dia = Icon(icons::kGem);
    missions.steel = Icon(icons::kStone);
    root.Active(false);
    return panel;
}

}  // namespace legion
