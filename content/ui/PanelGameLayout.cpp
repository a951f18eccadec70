// PanelGameLayout: speed buttons at the bottom centre, the give-up button at the bottom left.
#include "content/ui/PanelGameLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "game/ui/PopupManager.h"

using engine::Color;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {
constexpr Color kSpeedFill{0.20f, 0.42f, 0.62f, 1.0f};
constexpr Color kGiveUpFill{0.62f, 0.18f, 0.16f, 1.0f};
constexpr const char* kSpeedTerms[3] = {"SpeedX1", "SpeedX13", "SpeedX18"};
}  // namespace

PanelGame* BuildPanelGame(engine::Transform* panelRoot, SpeedManager& speed) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("PanelGame");
    root.Stretch().Active(false);
    auto* panel = root.go()->AddComponent<PanelGame>();
    // The meters first, so that the buttons draw above them.
    root.Child("Meters", [](UiBuilder& m) { m.Stretch(); });

    UiBuilder row = root.Child("Speed");
    row.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 36}).Size({3 * 170 + 2 * 16, 96});
    engine::Ref<engine::Button>* slots[3] = {&speed.speedBtn1, &speed.speedBtn2, &speed.speedBtn3};
    for (int i = 0; i < 3; ++i) {
        UiBuilder b = MakeButton(
            row, "Speed" + std::to_string(i + 1), kSpeedTerms[i], {static_cast<float>(i - 1) * 186.0f, 0},
            {170, 96}, kSpeedFill,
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
