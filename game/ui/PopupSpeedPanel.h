// PopupSpeedPanel: the game-speed offer with its advertisement button.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class AdmobController;

class PopupSpeedPanel : public engine::Behaviour {
  public:
    PopupSpeedPanel();
    // Out of line: copying the links needs the complete linked types.
    PopupSpeedPanel(const PopupSpeedPanel& o);
    engine::Ref<ButtonBase> adBtn;  // its action is bound in the scene
    engine::Ref<AdmobController> admobController;

    // The offer refreshes whenever it is shown (the speed buttons show it by activating it).
    void OnEnable() override { InitPanel(); }
    // Shows adBtn exactly while an advertisement is loaded (hidden without a controller).
    void InitPanel();
    void ClosePanel();
};

}  // namespace legion
