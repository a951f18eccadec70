// StartModeManager: the popups of a new player's first start (castle choice, first heroes).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"

namespace legion {

// The popups' own classes come with the lobby screens; until then they are reached through hooks
// wired by the scene. No game code calls the four operations: they serve scene buttons.
class StartModeManager : public engine::Behaviour, public engine::HookOwner {
  public:
    struct Hooks {
        std::function<void(int stage)> openHeroSelect;    // HeroSelectPopup::Open
        std::function<void()> openHeroSelectStartMode;    // HeroSelectPopup::OpenStartMode
        std::function<void()> openCastleSelectStartMode;  // TownSelectPopup::OpenStartMode
        std::function<void()> closeSelectPanel;           // PanelSelect::Close
        LEGION_HOOKS(openHeroSelect, openHeroSelectStartMode, openCastleSelectStartMode, closeSelectPanel)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<StartModeManager> instance;
    engine::Ref<engine::GameObject> townSelectPopup;
    engine::Ref<engine::GameObject> heroSelectPopup;
    int itemRountCount = 3;
    int unitRountCount = 2;
    int unitRountCountBonus = 5;
    std::string curCastleKey;
    int curHeroNum = 0;
    // Handed to the hero popup by StartUnitSet (scene value).
    int curStage = 0;

    void Awake() override;

    // Hides both popups and closes the unit info panel.
    void InitStage();
    void StartUnitSet();
    void StartCastleStartMode();
    void StartUnitSetStartMode();
};

}  // namespace legion
