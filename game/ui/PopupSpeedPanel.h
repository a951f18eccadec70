// PopupSpeedPanel: the game-speed offer with its advertisement button.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class PopupSpeedPanel : public engine::Behaviour, public engine::HookOwner {
  public:
    struct Hooks {
        // AdmobController.Isloaded: a rewarded advertisement is loaded (scene wiring; unset: none).
        std::function<bool()> admobIsLoaded;
        LEGION_HOOKS(admobIsLoaded)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }
    engine::Ref<ButtonBase> adBtn;  // its action is bound in the scene

    // The offer refreshes whenever it is shown (the speed buttons show it by activating it).
    void OnEnable() override { InitPanel(); }
    // Shows adBtn exactly while an advertisement is loaded (hidden without the hook).
    void InitPanel();
    void ClosePanel();
};

}  // namespace legion
