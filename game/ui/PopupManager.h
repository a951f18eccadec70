// PopupManager: the exit button's road to the give-up confirmation or, in arena mode, the arena note.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PopupMsg.h"
#include "game/ui/PopupPanel.h"

namespace legion {

class PopupManager : public engine::Behaviour {
  public:
    // The first manager that woke; later ones do not replace it.
    static inline engine::Ref<PopupManager> instance;

    engine::Ref<PopupPanel> popupPanel;
    engine::Ref<PopupMsg> arenaModeExitPanel;

    void Awake() override;

    // Bound to the battle screen's exit button.
    void OpenExitPanel();
};

}  // namespace legion
