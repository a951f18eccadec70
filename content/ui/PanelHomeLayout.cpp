// PanelHomeLayout: a stage banner at the top and a large orange start button at the bottom right.
#include "content/ui/PanelHomeLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "game/ui/CtrHome.h"

using engine::Color;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {
constexpr Color kStartFill{0.80f, 0.45f, 0.12f, 1.0f};
constexpr Color kMenuFill{0.22f, 0.36f, 0.52f, 1.0f};

std::function<void()> OpenPanel(int num) {
    return [num] {
        if (auto* home = dynamic_cast<CtrHome*>(CtrBase::instance)) home->Click_Panel(num);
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
    MakeButton(root, "HeroBtn", "HomeHeroes", {0, 0}, {260, 110}, kMenuFill, OpenPanel(kPanelHeroRoster), 42)
        .Anchor({0, 0})
        .Pivot({0, 0})
        .At({48, 48});
    MakeButton(root, "CastleBtn", "HomeCastle", {0, 0}, {260, 110}, kMenuFill, OpenPanel(kPanelCastleView),
               42)
        .Anchor({0, 0})
        .Pivot({0, 0})
        .At({328, 48});
    MakeButton(root, "StageBtn", "HomeStages", {0, 0}, {260, 110}, kMenuFill, OpenPanel(kPanelStagePick), 42)
        .Anchor({0, 0})
        .Pivot({0, 0})
        .At({608, 48});
    return panel;
}
