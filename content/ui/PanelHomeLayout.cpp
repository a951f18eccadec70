// PanelHomeLayout: a stage banner at the top, the menu buttons stacked at the bottom left and a large
// orange start button at the bottom right.
#include "content/ui/PanelHomeLayout.h"

#include <functional>
#include <iterator>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "content/ui/PanelDailyLayout.h"
#include "content/ui/PanelShopLayout.h"
#include "game/flow/MissionManager.h"
#include "game/ui/CtrHome.h"

namespace legion {

using engine::Color;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {
constexpr Color kStartFill{0.80f, 0.45f, 0.12f, 1.0f};
constexpr Color kMenuFill{0.22f, 0.36f, 0.52f, 1.0f};
constexpr engine::Vec2 kMenuSize{260, 100};
// The progression buttons: a column left of the synergy button's, from the same top.
constexpr float kFeatureTop = 150;
constexpr float kFeatureRight = 48 + 260 + 16;
// The shop and bonus buttons: a row at the top left, above the quest banner.
constexpr float kStoreTop = 106;
// The town button: below the quest banner, right of the menu column and its tutorial arrow, narrow
// enough to stay clear of the board on a 4:3 screen.
constexpr float kTownTop = 350;
constexpr float kTownLeft = 48 + 260 + 86;
constexpr engine::Vec2 kTownSize{220, 100};

std::function<void()> OpenPanel(int num) {
    return [num] {
        if (auto* home = dynamic_cast<CtrHome*>(CtrBase::instance.get())) home->Click_Panel(num);
    };
}
}  // namespace

PanelHome* BuildPanelHome(engine::Transform* panelRoot) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("PanelHome");
    root.Stretch().Active(false);
    auto* panel = root.go()->AddComponent<PanelHome>();
    // Below the castle bars band.
    UiBuilder frame = root.Child("StageFrame");
    frame.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -150}).Size({520, 96}).Image(kPanelSoft);
    frame.Get<engine::Image>()->raycastTarget = false;
    frame.Child("StageText", [](UiBuilder& t) { t.Stretch().Label("", kTitleSize, kTitle); });
    // Bottom right, clear of the castle deck where squads are placed.
    MakeButton(root, "StartBtn", "StartBattle", {0, 0}, {420, 130}, kStartFill, {}, 52)
        .Anchor({1, 0})
        .Pivot({1, 0})
        .At({-48, 48});
    // The other modes, stacked above the start button.
    MakeButton(root, "ArenaBtn", "HomeArena", {0, 0}, kMenuSize, kButtonPurple, {}, 42)
        .Anchor({1, 0})
        .Pivot({1, 0})
        .At({-48, 48 + 130 + 24});
    MakeButton(root, "BossBtn", "HomeBoss", {0, 0}, kMenuSize, kButtonDanger, OpenPanel(kPanelBoss), 42)
        .Anchor({1, 0})
        .Pivot({1, 0})
        .At({-48, 48 + 130 + 24 + kMenuSize.y + 16});
    // The progression screens, at the top right beside the synergy button, clear of the board.
    struct Feature {
        const char* name;
        const char* term;
        std::function<void()> open;
    };
    const Feature features[] = {{"MissionBtn", "HomeMissions",
                                 [] {
                                     OpenPanel(kPanelMission)();
                                     if (MissionManager::instance) MissionManager::instance->UpdatePanel();
                                 }},
                                {"CollectionBtn", "HomeCollection", OpenPanel(kPanelCollection)},
                                {"RebirthBtn", "HomeRebirth", {}},
                                {"DailyBtn", "HomeDaily", OpenPanel(kPanelDaily)}};
    for (size_t i = 0; i < std::size(features); ++i) {
        MakeButton(root, features[i].name, features[i].term, {0, 0}, kMenuSize, kButtonTeal, features[i].open,
                   40)
            .Anchor({1, 1})
            .Pivot({1, 1})
            .At({-kFeatureRight, -(kFeatureTop + static_cast<float>(i) * (kMenuSize.y + 16))});
    }
    // The shop and the first-purchase bonus (shown while unpaid) at the top left.
    MakeButton(root, "ShopBtn", "HomeShop", {0, 0}, kMenuSize, kButtonGreen, OpenPanel(kPanelShop), 42)
        .Anchor({0, 1})
        .Pivot({0, 1})
        .At({48, -kStoreTop});
    MakeButton(root, "BonusBtn", "FirstPurchaseBtn", {0, 0}, kMenuSize, kButtonPremium, {}, 34)
        .Anchor({0, 1})
        .Pivot({0, 1})
        .At({48 + kMenuSize.x + 16, -kStoreTop});
    // Below the quest banner, beside the menu column and clear of the hero button's tutorial arrow,
    // the way to the town (the town screen and its camera view). Its own tutorial arrow, hidden, points
    // at it from the right: above, the banner would cover it.
    UiBuilder town = MakeButton(
        root, "TownBtn", "HomeTown", {0, 0}, kTownSize, kMenuFill,
        [] {
            if (auto* home = dynamic_cast<CtrHome*>(CtrBase::instance.get())) home->SetTown();
        },
        42);
    town.Anchor({0, 1}).Pivot({0, 1}).At({kTownLeft, -kTownTop});
    town.Child("Arrow", [](UiBuilder& a) {
        a.Anchor({1, 0.5f}).Pivot({0, 0.5f}).At({4, 0}).Size({56, 56}).Image(Color::white(),
                                                                             Icon(icons::kTutorialArrowLeft));
        NoRaycast(a);
        a.Active(false);
    });
    // Stacked at the bottom left, beside the board rather than over the castle's blocks.
    struct Menu {
        const char* name;
        const char* term;
        int panel;
    };
    const Menu menus[] = {{"HeroBtn", "HomeHeroes", kPanelHeroRoster},
                          {"CastleBtn", "HomeCastle", kPanelCastleView},
                          {"StageBtn", "HomeStages", kPanelStagePick},
                          {"ForgeBtn", "HomeForge", kPanelForge},
                          {"RankBtn", "HomeRanking", kPanelRank}};
    constexpr int kMenus = static_cast<int>(std::size(menus));
    for (int i = 0; i < kMenus; ++i) {
        float y = 48 + static_cast<float>(kMenus - 1 - i) * (kMenuSize.y + 16);
        MakeButton(root, menus[i].name, menus[i].term, {0, 0}, kMenuSize, kMenuFill,
                   OpenPanel(menus[i].panel), 42)
            .Anchor({0, 0})
            .Pivot({0, 0})
            .At({48, y});
    }
    // The online modes, stacked above the boss button: each needs the backend.
    const float above = 48 + 130 + 24 + 2 * (kMenuSize.y + 16);
    MakeButton(root, "PvpBtn", "HomePvp", {0, 0}, kMenuSize, kButtonGreen, OpenPanel(kPanelPvp), 42)
        .Anchor({1, 0})
        .Pivot({1, 0})
        .At({-48, above});
    MakeButton(root, "MailBtn", "HomeMailbox", {0, 0}, kMenuSize, kButtonTeal, {}, 42)
        .Anchor({1, 0})
        .Pivot({1, 0})
        .At({-48, above + kMenuSize.y + 16});
    return panel;
}

}  // namespace legion
