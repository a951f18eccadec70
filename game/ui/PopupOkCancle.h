// PopupOkCancle: the sell confirmation of the forge's items, and of any other final step that asks first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class PopupOkCancle : public engine::Behaviour, public engine::HookOwner {
  public:
    struct Hooks {
        // The forge panel whose item is sold: its OnSell(idx) (scene wiring until the forge exists).
        std::function<void(int idx)> forgePanelOnSell;
        LEGION_HOOKS(forgePanelOnSell)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    engine::Ref<ButtonBase> okBtn;
    engine::Ref<engine::Text> infoName, infoDesc;
    engine::Ref<engine::Image> infoImg;
    std::shared_ptr<engine::Sprite> noneImg;

    // The laid-out texts (terms), shown again by every OpenPanel.
    std::string itemTitleTerm = "Sell";
    std::string itemDescTerm = "SellDesc";

    // Shows the popup and rebinds the confirm button: sell item `idx`, then close. name, msg and img
    // do not change the laid-out texts. Closing without selling is the layout's cancel button.
    void OpenPanel(const std::string& name, const std::string& msg, std::shared_ptr<engine::Sprite> img,
                   int idx);
    // The same question for another action: the title and text terms, the picture (none: the
    // layout's), and what the confirm button does before the popup closes.
    void OpenConfirm(const std::string& titleTerm, const std::string& descTerm,
                     std::shared_ptr<engine::Sprite> img, std::function<void()> onOk);
    void ClosePanel();

  private:
    void Show(const std::string& titleTerm, const std::string& descTerm, std::shared_ptr<engine::Sprite> img,
              std::function<void()> onOk);
};

}  // namespace legion
