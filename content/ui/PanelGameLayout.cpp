// PanelGameLayout: the speed buttons stacked at the bottom right and the give-up button at the bottom
// left, both beside the board so that they hide no cell, castle block or attacker.
#include "content/ui/PanelGameLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "game/ui/BattleStageLabel.h"
#include "game/ui/PopupManager.h"

namespace legion {

using engine::Color;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {
constexpr Color kSpeedFill{0.20f, 0.42f, 0.62f, 1.0f};
constexpr Color kGiveUpFill{0.62f, 0.18f, 0.16f, 1.0f};
constexpr const char* kSpeedTerms[3] = {"SpeedX1", "SpeedX13", "SpeedX18"};
constexpr engine::Vec2 kSpeedSize{170, 96};
constexpr float kSpeedGap = 16;
}  // namespace

PanelGame* BuildPanelGame(engine::Transform* panelRoot, SpeedManager& speed) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("PanelGame");
    root.Stretch().Active(false);
    auto* panel = root.go()->AddComponent<PanelGame>();
    // The meters first, so that the buttons draw above them.
    root.Child("Meters", [](UiBuilder& m) { m.Stretch(); });

    // The fought stage at the top right, across from the slot button and clear of the enemy castle.
    auto* stage = root.go()->AddComponent<BattleStageLabel>();
    UiBuilder frame = root.Child("StageFrame");
    frame.Anchor({1, 1}).Pivot({1, 1}).At({-20, -126}).Size({400, 76}).Image(kPanelSoft);
    NoRaycast(frame);
    frame.Child("StageText", [stage](UiBuilder& t) {
        t.Stretch(12, 0, 12, 0).Label("", 40, kTitle);
        t.Get<engine::Text>()->raycastTarget = false;
        stage->label = t.Get<engine::Text>();
    });
    stage->frame = frame.go();

    // x1 at the top, x1.8 at the foot.
    UiBuilder column = root.Child("Speed");
    column.Anchor({1, 0}).Pivot({1, 0}).At({-48, 36}).Size({kSpeedSize.x, 3 * kSpeedSize.y + 2 * kSpeedGap});
    engine::Ref<engine::Button>* slots[3] = {&speed.speedBtn1, &speed.speedBtn2, &speed.speedBtn3};
    for (int i = 0; i < 3; ++i) {
        UiBuilder b = MakeButton(
            column, "Speed" + std::to_string(i + 1), kSpeedTerms[i],
            {0, static_cast<float>(1 - i) * (kSpeedSize.y + kSpeedGap)}, kSpeedSize, kSpeedFill,
            [i] {
                if (SpeedManager::instance) SpeedManager::instance->SetSpeed(i);
            },
            40);
        *slots[i] = b.go()->GetComponent<engine::Button>();
    }
    MakeButton(
        root, "GiveUpBtn", "ExitTitle", {0, 0}, {260, 96}, kGiveUpFill,
        [] {
            if (PopupManager::instance) PopupManager::instance->OpenExitPanel();
        },
        36)
        .Anchor({0, 0})
        .Pivot({0, 0})
        .At({48, 36});
    return panel;
}

}  // namespace legion
