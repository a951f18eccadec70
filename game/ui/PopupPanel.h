// PopupPanel: the confirmation that gives up the running battle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class PopupPanel : public engine::Behaviour {
  public:
    engine::Ref<ButtonBase> btn1;  // cancel
    engine::Ref<ButtonBase> btn2;  // confirm
    engine::Ref<engine::Text> desc;

    // Shows the question "ExitDesc" and rebinds both buttons: cancel closes; confirm closes and then
    // gives up the battle. Bindings are replaced, so repeated openings act once per tap.
    void PopupExitPanel();
    void ClosePanel();
    // Gives up the battle as a loss, only while one is in play; otherwise nothing.
    void PopupLosePanel();
};

}  // namespace legion
