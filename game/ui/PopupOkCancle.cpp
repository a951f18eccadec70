// PopupOkCancle: the confirmation's texts and its binding.
#include "game/ui/PopupOkCancle.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/ui/Utility.h"

namespace legion {

// Turns one popup into a confirmation for different actions. Both openers hand their action to
// Show, which writes the texts and rebinds the confirm button to that action followed by closing.
void PopupOkCancle::OpenPanel(const std::string&, const std::string&, std::shared_ptr<engine::Sprite>,
                              int idx) {
    Show(itemTitleTerm, itemDescTerm, nullptr, [this, idx] {
        // The hook is tested when the button is pressed, not when the popup opens, so it may be
        // wired in between. Without it a warning is logged and the popup still closes.
        if (hooks.forgePanelOnSell) {
            hooks.forgePanelOnSell(idx);
        } else {
            engine::Debug::LogWarning("PopupOkCancle: no forge panel to sell item {}", idx);
        }
    });
}

void PopupOkCancle::OpenConfirm(const std::string& titleTerm, const std::string& descTerm,
                                std::shared_ptr<engine::Sprite> img, std::function<void()> onOk) {
    Show(titleTerm, descTerm, std::move(img), std::move(onOk));
}

void PopupOkCancle::Show(const std::string& titleTerm, const std::string& descTerm,
                         std::shared_ptr<engine::Sprite> img, std::function<void()> onOk) {
    gameObject()->SetActive(true);
    if (infoName) Utility::SetLocalizeTerm(titleTerm, infoName.get());
    if (infoDesc) Utility::SetLocalizeTerm(descTerm, infoDesc.get());
    if (infoImg) infoImg->sprite = img ? img : noneImg;
    ButtonBase* ok = okBtn.get();
    if (!ok) return;
    // Old listeners go first; otherwise a confirm would also run the actions of earlier openings,
    // such as selling a previous item.
    ok->onClick.RemoveAllListeners();
    ok->onClick.AddListener(std::move(onOk));
    ok->onClick.AddListener([this] { ClosePanel(); });
}

void PopupOkCancle::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace legion
