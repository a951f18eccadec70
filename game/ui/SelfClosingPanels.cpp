// SelfClosingPanels: the sound on showing and the closing.
#include "game/ui/SelfClosingPanels.h"

#include "game/ui/AudioManager.h"

namespace legion {

void PanelClose::OnEnable() {
    AudioManager::OnPopupPanel();
}

void PanelClose::ClosePanel() {
    gameObject()->SetActive(false);
}

void PanelRewardWin::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace legion
