// PopupOkCancle: the forge's sell confirmation; its title, text and picture are laid out in the scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/ButtonBase.h"

class PopupOkCancle : public engine::Behaviour {
  public:
    // The forge panel whose item is sold: its OnSell(idx) (scene wiring until the forge exists).
    std::function<void(int idx)> forgePanelOnSell;

    engine::Ref<ButtonBase> okBtn;
    engine::Ref<engine::Text> infoName, infoDesc;
    engine::Ref<engine::Image> infoImg;
    std::shared_ptr<engine::Sprite> noneImg;

    // Shows the popup and rebinds the confirm button: sell item `idx`, then close. name, msg and img
    // do not change the laid-out texts. Closing without selling is the layout's cancel button.
    void OpenPanel(const std::string& name, const std::string& msg, std::shared_ptr<engine::Sprite> img,
                   int idx);
    void ClosePanel();
};
