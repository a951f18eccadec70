// PopupSpeedPanel: the game-speed offer with its advertisement button.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/ButtonBase.h"

class PopupSpeedPanel : public engine::Behaviour {
  public:
    // AdmobController.Isloaded: a rewarded advertisement is loaded (scene wiring; unset: none).
    std::function<bool()> admobIsLoaded;
    engine::Ref<ButtonBase> adBtn;  // its action is bound in the scene

    // The offer refreshes whenever it is shown (the speed buttons show it by activating it).
    void OnEnable() override { InitPanel(); }
    // Shows adBtn exactly while an advertisement is loaded (hidden without the hook).
    void InitPanel();
    void ClosePanel();
};
