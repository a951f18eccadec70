// PopupOkCancle: the sell confirmation's binding.
#include "game/ui/PopupOkCancle.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void PopupOkCancle::OpenPanel(const std::string&, const std::string&, std::shared_ptr<engine::Sprite>,
                              int idx) {
    gameObject()->SetActive(true);
    ButtonBase* ok = okBtn.get();
    if (!ok) return;
    ok->onClick.RemoveAllListeners();
    ok->onClick.AddListener([this, idx] {
        if (forgePanelOnSell) {
            forgePanelOnSell(idx);
        } else {
            engine::Debug::LogWarning("PopupOkCancle: no forge panel to sell item {}", idx);
        }
    });
    ok->onClick.AddListener([this] { ClosePanel(); });
}

void PopupOkCancle::ClosePanel() {
    gameObject()->SetActive(false);
}
