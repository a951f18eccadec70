// RankLayout: tabs on the left of a lobby window and the rows on the right; the profile as a dialog.
#include "content/ui/RankLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds the ranking window and the profile dialog and stores their parts in PanelRank and
// UserInfoPanel. The ranking has three tabs, each with its own list and pair of buttons; the panel
// keeps them in parallel lists where one index stands for one tab. Taps go back to the panel's
// methods with that index. Rows and hero cards are built once as hidden templates whose children
// are known by position, so their order must stay.
constexpr float kTabWidth = 300, kTabHeight = 110, kRowHeight = 96;
// Both arrays are read with the tab's index, so their entries must stay in the same order.
const char* const kTabTerms[] = {"RankTabSingle", "RankTabArena", "RankTabPvp"};
const char* const kTabFallbacks[] = {"Single", "Arena", "PvP"};

// Children by index: 0 rank, 1 badge, 2 name, 3 note, 4 value; the row's image takes the background.
void BuildRow(UiBuilder& row) {
    row.Size({0, kRowHeight}).Image(kCard, RoundedSprite());
    row.Button();
    row.Child("Rank", [](UiBuilder& t) {
        TopLeft(t, 20, 18, 110, 60).Label("", 38, kTitle, TextAnchor::MiddleLeft);
    });
    row.Child("Badge", [](UiBuilder& b) {
        TopLeft(b, 140, 23, 50, 50).Image(kCardEdge, RoundedSprite());
        NoRaycast(b);
    });
    row.Child("Name", [](UiBuilder& t) {
        TopLeft(t, 210, 18, 560, 60).Label("", 34, kText, TextAnchor::MiddleLeft);
    });
    row.Child("Note", [](UiBuilder& t) {
        TopLeft(t, 780, 18, 160, 60).Label("", 26, kTextDim, TextAnchor::MiddleLeft);
    });
    row.Child("Value", [](UiBuilder& t) {
        // Tied to the right edge, unlike the other columns, so the value stays at the end of the
        // row whatever the row's width.
        t.Anchor({1, 0.5f}).Pivot({1, 0.5f}).At({-24, 0}).Size({260, 60}).Label("", 36, kTitle,
                                                                                TextAnchor::MiddleRight);
    });
}

}  // namespace

PanelRank* BuildPanelRank(engine::Transform* panelRoot) {
    UiBuilder window = MakeLobbyWindow(panelRoot, "PanelRank", "RankTitle", "Ranking");
    auto* panel = AddLobbyPanel<PanelRank>(window);
    panel->colorDefault = kTextDim;
    panel->colorFocus = kTitle;
    // Both sprites share a shape and differ in colour, which sets the player's own row apart from
    // the others.
    panel->mySprite = Icon("RankRowMine", SpriteShape::RoundedRect, Color{0.42f, 0.34f, 0.12f, 1}, "");
    panel->otherSprite = Icon("RankRowOther", SpriteShape::RoundedRect, kCard, "");

    // The marker runs behind the tab captions.
    UiBuilder focus = window.Child("Focus");
    // The marker is 8 larger than a tab and starts 4 before it in both directions, at 26, 130
    // against the first tab's 30, 134, so it shows as an even rim of 4.
    TopLeft(focus, 26, 130, kTabWidth + 8, kTabHeight + 8).Image(kFrame, RoundedSprite());
    NoRaycast(focus);
    panel->focus = focus.go();
    for (int k = 0; k < 3; ++k) {
        UiBuilder tab = MakeButton(
            window, "Tab" + std::to_string(k), TermOr(kTabTerms[k], kTabFallbacks[k]), {0, 0},
            {kTabWidth, kTabHeight}, kButtonGrey, [panel, k] { panel->Click_Tap(k); }, 40);
        // Tabs are 134 apart, a height of 110 plus 24, which puts them at 134, 268 and 402.
        TopLeft(tab, 30, 134 + float(k) * (kTabHeight + 24), kTabWidth, kTabHeight);
        panel->menuTransform.emplace_back(tab.go());
        panel->textTap.emplace_back(tab.Find("Text").Get<engine::Text>());
    }
    // One list per tab, beside the tabs, down to the buttons at the window's foot.
    for (int k = 0; k < 3; ++k) {
        UiBuilder list = window.Child("List" + std::to_string(k));
        // The left inset of 370 is the tabs' right edge at 330 plus 40. The 150 at the foot clears
        // the buttons, which reach from 30 to 130.
        list.Stretch(kTabWidth + 70, 150, 40, 120).Image(kPanelInset, RoundedSprite());
        list.ScrollView(true, 10);
        // The outer object and its content are kept separately: the first is the whole list, the
        // second is what the rows go under.
        panel->scrollRect.emplace_back(list.go());
        panel->listRect.emplace_back(list.Content().go());
        UiBuilder top = MakeButton(window, "Top" + std::to_string(k), TermOr("RankTop", "Top 10"), {0, 0},
                                   {300, 100}, kButtonBlue, [panel, k] {
                                       // Each tab has its own method for the top list, so the
                                       // index is mapped by hand; a further tab needs a line here.
                                       if (k == 0) panel->DisplayTopRankSingle();
                                       if (k == 1) panel->DisplayTopRankArena();
                                       if (k == 2) panel->DisplayTopRankPvp();
                                   });
        top.Anchor({1, 0}).Pivot({1, 0}).At({-40, 30});
        panel->buttonList.emplace_back(top.go());
        // Makes the same call as the tab itself, so choosing a tab and asking for the player's
        // surroundings lead to the same view.
        UiBuilder mine = MakeButton(window, "Mine" + std::to_string(k), TermOr("RankMine", "Around me"),
                                    {0, 0}, {300, 100}, kButtonTeal, [panel, k] { panel->Click_Tap(k); });
        // The offset of 360 is the other button's 40 plus its width of 300 and a gap of 20. The
        // pairs of all three tabs lie on the same spot, and none is hidden here.
        mine.Anchor({1, 0}).Pivot({1, 0}).At({-360, 30});
        panel->menuList.emplace_back(mine.go());
    }
    // The template lies under the window, outside the three lists, so it is not counted as a row.
    UiBuilder slot = window.Child("RankSlot");
    BuildRow(slot);
    slot.Active(false);
    panel->rankSlot = slot.go();
    window.Active(false);
    return panel;
}

// Builds the profile of one player: texts on the left, the castle on the right and a row of heroes
// below. The root is made inactive before its component is added and stays so.
UserInfoPanel* BuildUserInfoPanel(engine::Transform* popupRoot) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("UserInfoPanel");
    root.Active(false);
    auto* panel = root.go()->AddComponent<UserInfoPanel>();
    UiBuilder window = MakeDialog(root, {1400, 820}, "ProfileTitle");
    AddDialogClose(window, [panel] { panel->Close(); });
    // Makes one left-aligned line under the window and returns its Text. Capturing by reference is
    // fine because the lambda is used within this function and is not stored.
    auto text = [&](const char* name, Vec2 at, Vec2 size, int font, Color color) {
        UiBuilder t = window.Child(name);
        t.At(at).Size(size).Label("", font, color, TextAnchor::MiddleLeft);
        return t.Get<engine::Text>();
    };
    panel->userId = text("Name", {-180, 250}, {900, 70}, 48, kTitle);
    panel->userLv = text("Lv", {-180, 180}, {900, 56}, 36, kText);
    panel->userGrade = text("Grade", {-180, 130}, {900, 44}, 28, kTextDim);
    panel->userRank = text("Single", {-180, 80}, {900, 56}, 34, kText);
    panel->userRank2 = text("Arena", {-180, 20}, {900, 56}, 34, kText);
    UiBuilder castle = window.Child("Castle");
    castle.At({480, 150}).Size({220, 220}).Image(Color::white(), RoundedSprite());
    castle.Get<engine::Image>()->preserveAspect = true;
    NoRaycast(castle);
    panel->castleImg = castle.Get<engine::Image>();
    UiBuilder castleName = window.Child("CastleName");
    castleName.At({480, 10}).Size({360, 50}).Label("", 32, kText);
    panel->castleName = castleName.Get<engine::Text>();
    UiBuilder castleLv = window.Child("CastleLv");
    castleLv.At({480, -40}).Size({360, 44}).Label("", 30, kTitle);
    panel->castleLv = castleLv.Get<engine::Text>();

    UiBuilder heroes = window.Child("Heroes");
    // Ten hero cards of 116 with gaps of 14 take 1286 of the 1300 units.
    heroes.At({0, -240}).Size({1300, 200}).HorizontalLayout(14, {}, TextAnchor::MiddleCenter);
    panel->heroPanel = heroes.go();
    UiBuilder slot = window.Child("HeroSlot");
    slot.Size({116, 170}).Image(kCardEdge, RoundedSprite());
    slot.Button();
    // Child 0 the frame, whose child 3 is the portrait.
    UiBuilder frame = slot.Child("Frame");
    TopLeft(frame, 8, 8, 100, 100);
    // These transparent layers fill indices 0 to 2 and keep the portrait at index 3; dropping one
    // would shift it.
    for (const char* n : {"Edge", "Shade", "Glow"}) {
        frame.Child(n, [](UiBuilder& e) {
            e.Stretch().Image(Color::clear());
            NoRaycast(e);
        });
    }
    frame.Child("Portrait", [](UiBuilder& p) {
        p.Stretch(4, 4, 4, 4).Image(Color::white(), RoundedSprite());
        NoRaycast(p);
    });
    UiBuilder lv = slot.Child("Lv");
    TopLeft(lv, 4, 112, 108, 30).Label("", 24, kText);
    // The badge ends at 168, just inside the card's height of 170.
    UiBuilder grade = slot.Child("Grade");
    TopLeft(grade, 38, 140, 40, 28).Image(kGold, RoundedSprite());
    NoRaycast(grade);
    grade.Child("Text", [](UiBuilder& t) { t.Stretch().Label("", 22, kTextOnGold); });
    slot.Active(false);
    panel->heroSlot = slot.go();
    return panel;
}

}  // namespace legion
