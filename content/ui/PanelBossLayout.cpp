// PanelBossLayout: tabs down the left, a grid of boss cards: portrait, name and level, the win's
// reward chips, the skill, and the lock or cleared cover.
#include "content/ui/PanelBossLayout.h"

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

// Builds the boss select window: two tabs, an empty card grid for each, and one hidden card to
// serve as the template. BuildPanelBoss makes the window and its panel first, since the tab
// callbacks need a reference to the panel, then stores tabs, focus marker, grids and card in the
// panel's fields. BuildCard fixes the child positions PanelBoss depends on, so a child inserted in
// the middle shifts the meaning of those after it. The sizes below place the tabs and the area
// beside them together.
constexpr Vec2 kCardSize{440, 340};
constexpr Vec2 kCardGap{20, 20};
constexpr int kColumns = 3;
constexpr Vec2 kTabSize{220, 100};
// Shared by the tab column and the top inset of the tab roots, so that both start at the same
// height.
constexpr float kTabTop = 120;

// Makes one reward chip: a 36 unit icon at the left and a count that starts at 40, which leaves 46
// of the 86 units for digits. Neither part takes the pointer, so a tap on a chip goes to what lies
// behind it.
void Chip(UiBuilder& row, const char* name, const IconDef& icon) {
    row.Child(name, [&icon](UiBuilder& chip) {
        chip.Size({86, 44});
        chip.Child("Icon", [&icon](UiBuilder& i) {
            i.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({0, 0}).Size({36, 36}).Image(Color::white(), Icon(icon));
            NoRaycast(i);
        });
        chip.Child("Text", [](UiBuilder& t) {
            t.Stretch(40, 0, 0, 0).Label("0", 24, kText, TextAnchor::MiddleLeft);
            t.Get<engine::Text>()->raycastTarget = false;
        });
    });
}

// The card's children in the order PanelBoss reads them by position.
void BuildCard(UiBuilder& card) {
    card.Size(kCardSize).Image(kCardEdge, RoundedSprite());
    AddButtonBase(card);
    // 0 name, 1 the skill tooltip slot, 2 portrait, 3 level.
    card.Child("Name", [](UiBuilder& n) {
        TopLeft(n, 160, 14, 266, 46);
        n.Child("Text", [](UiBuilder& t) { t.Stretch().Label("", 26, kTitle, TextAnchor::MiddleLeft); });
    });
    // Over the skill block, clear: it takes the pointer for the skill tooltip (a tap goes on to the card).
    card.Child("DescName", [](UiBuilder& d) {
        // Same rectangle as the "Skill" block below; move or resize the two together, or the
        // tooltip area no longer matches what the player sees.
        TopLeft(d, 14, 188, 412, 136).Image(Color::clear());
        d.Child("Desc", [](UiBuilder& t) { t.Stretch().Label("", 18, kText).Active(false); });
    });
    card.Child("Image", [](UiBuilder& i) {
        TopLeft(i, 14, 14, 130, 130);
        i.Child("Back", [](UiBuilder& b) {
            b.Stretch().Image(kPanelInset, RoundedSprite());
            NoRaycast(b);
        });
        i.Child("Portrait", [](UiBuilder& p) {
            p.Stretch(6, 6, 6, 6).Image();
            p.Get<engine::Image>()->preserveAspect = true;
            NoRaycast(p);
        });
    });
    card.Child("Lv", [](UiBuilder& l) {
        TopLeft(l, 160, 62, 266, 36).Label("Lv. 1", 26, kText, TextAnchor::MiddleLeft);
    });
    // 4 the reward caption, 5 the chips.
    card.Child("RewardCaption", [](UiBuilder& c) {
        TopLeft(c, 160, 102, 266, 26);
        TermLabel(c, "BossReward", 20, kTextDim, TextAnchor::MiddleLeft);
    });
    card.Child("Rewards", [](UiBuilder& r) {
        // Three chips fill the row exactly: 3 * 86 + 2 * 4 = 266. Wider chips or a larger gap
        // would overflow it once the chest is shown.
        TopLeft(r, 160, 132, 266, 44).HorizontalLayout(4, {}, TextAnchor::MiddleLeft);
        Chip(r, "Ruby", icons::kRuby);
        Chip(r, "Gem", icons::kGem);
        Chip(r, "Chest", icons::kWeaponChest);
        r.Find("Chest").Active(false);
    });
    // 6 the skill block: 2 its icon, 5 its description.
    card.Child("Skill", [](UiBuilder& s) {
        TopLeft(s, 14, 188, 412, 136).Image(kPanelInset, RoundedSprite());
        // This block is drawn after "DescName" and covers it, so it and its parts must let the
        // pointer through; otherwise the tooltip slot beneath would not be reached.
        NoRaycast(s);
        s.Child("Caption", [](UiBuilder& c) {
            TopLeft(c, 90, 4, 300, 22);
            TermLabel(c, "BossSkill", 18, kTextDim, TextAnchor::MiddleLeft);
            c.Get<engine::Text>()->raycastTarget = false;
        });
        s.Child("IconBack", [](UiBuilder& b) {
            TopLeft(b, 10, 34, 68, 68).Image(kCardEdge, RoundedSprite());
            NoRaycast(b);
        });
        // Lies 4 units inside "IconBack" on each side (60 within 68), which leaves a rim around
        // the skill icon.
        s.Child("Icon", [](UiBuilder& i) {
            TopLeft(i, 14, 38, 60, 60).Image();
            NoRaycast(i);
        });
        s.Child("Divider", [](UiBuilder& d) {
            TopLeft(d, 86, 28, 316, 2).Image(kCardEdge);
            NoRaycast(d);
        });
        // An empty child that holds index 4. Without it "Desc" would move from index 5 to 4, away
        // from the position noted above.
        s.Child("Spacer", [](UiBuilder& p) { TopLeft(p, 86, 30, 316, 2); });
        s.Child("Desc", [](UiBuilder& t) {
            TopLeft(t, 90, 34, 312, 96).Label("", 18, kText, TextAnchor::UpperLeft);
            t.Get<engine::Text>()->raycastTarget = false;
        });
    });
    // 7 the frame, 8 the state cover: 0 lock, 1 cleared (its 1 the note a raid card hides).
    card.Child("Frame", [](UiBuilder& f) {
        // Uses the frame colour at a low alpha, since this image lies over the whole card and
        // would hide its content if opaque.
        f.Stretch(4, 4, 4, 4).Image(Color{kFrame.r, kFrame.g, kFrame.b, 0.18f}, RoundedSprite());
        NoRaycast(f);
    });
    card.Child("State", [](UiBuilder& st) {
        st.Stretch().Image(kCardLocked, RoundedSprite());
        st.Child("Lock", [](UiBuilder& l) {
            l.Size({110, 110}).Image(Color::white(), Icon(icons::kLock));
            NoRaycast(l);
        });
        st.Child("Cleared", [](UiBuilder& c) {
            c.Size({300, 180});
            c.Child("Icon", [](UiBuilder& i) {
                i.Anchor({0.5f, 1})
                    .Pivot({0.5f, 1})
                    .Size({110, 110})
                    .Image(Color::white(), Icon(icons::kCleared));
                NoRaycast(i);
            });
            c.Child("Text", [](UiBuilder& t) {
                t.AnchorBottom(60);
                TermLabel(t, "BossCleared", 32, kTitle);
            });
        });
        st.Active(false);
    });
}

}  // namespace

PanelBoss* BuildPanelBoss(engine::Transform* panelRoot) {
    UiBuilder root = MakeLobbyWindow(panelRoot, "PanelBoss", "BossTitle", "Boss & Raid");
    auto* panel = AddLobbyPanel<PanelBoss>(root);
    // The tab callbacks hold this checked reference instead of the raw pointer, so a click after
    // the panel is gone does nothing.
    engine::Ref<PanelBoss> self(panel);

    UiBuilder tabs = root.Child("Tabs");
    // The column is 240 by 220: two tabs of 100 with a gap of 20. The tabs start at x 20, which
    // leaves room at the left for the 10 unit focus strip and a 10 unit gap.
    TopLeft(tabs, 30, kTabTop, kTabSize.x + 20, 2 * kTabSize.y + 20);
    UiBuilder focus = tabs.Child("Focus");
    TopLeft(focus, 0, 0, 10, kTabSize.y).Image(kTitle);
    NoRaycast(focus);
    struct TabDef {
        const char* name;
        const char* term;
        void (PanelBoss::*onClick)();
    };
    const TabDef defs[] = {{"TabBoss", "BossTabBoss", &PanelBoss::OnBossBtnClick},
                           {"TabRaid", "BossTabRaid", &PanelBoss::OnRaidBtnClick}};
    for (int i = 0; i < 2; ++i) {
        // Copied out of the table because `defs` is local to this function while the callback
        // lives on with the button.
        auto onClick = defs[i].onClick;
        UiBuilder tab =
            MakeButton(tabs, defs[i].name, defs[i].term, {0, 0}, kTabSize, kButtonBlue, [self, onClick] {
                if (self) ((*self).*onClick)();
            });
        // Replaces the centred position given to MakeButton: tab 0 lands at y 0 and tab 1 at 120.
        // The loop order also sets the order in textTap, boss first and raid second.
        TopLeft(tab, 20, static_cast<float>(i) * (kTabSize.y + 20), kTabSize.x, kTabSize.y);
        panel->textTap.emplace_back(tab.go());
    }
    panel->selectFocus = focus.go();

    // Both tabs get the same layout; `raid` just picks the name and which pair of panel fields
    // receives the root and its grid.
    for (bool raid : {false, true}) {
        UiBuilder tabRoot = root.Child(raid ? "RaidTab" : "BossTab");
        // The left inset is 220 + 80 = 300. The tab column ends at 30 + 240 = 270, so 30 units
        // stay free between them.
        tabRoot.Stretch(kTabSize.x + 80, 30, 30, kTabTop);
        UiBuilder cards = tabRoot.Child("Cards");
        // Sized for three columns and two rows: 3 * 440 + 2 * 20 = 1360 wide and 2 * 340 + 20 =
        // 700 high.
        cards.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(
            {kColumns * kCardSize.x + (kColumns - 1) * kCardGap.x, 2 * kCardSize.y + kCardGap.y});
        cards.Grid(kCardSize, kCardGap, kColumns);
        (raid ? panel->raidPanel : panel->bossPanel) = tabRoot.go();
        (raid ? panel->raidPanelTran : panel->bossPanelTran) = cards.go();
        tabRoot.Active(false);
    }
    // The template hangs under the window and not in a grid, where it would sit among the real
    // cards.
    UiBuilder card = root.Child("BossCard");
    BuildCard(card);
    card.Active(false);
    panel->heroSlot = card.go();
    root.Active(false);
    return panel;
}

}  // namespace legion
