// PopupSpeedPanel: the advertisement button follows the loaded state.
#include "game/ui/PopupSpeedPanel.h"

#include "engine/core/GameObject.h"
#include "game/online/AdmobController.h"

namespace legion {

PopupSpeedPanel::PopupSpeedPanel() = default;
PopupSpeedPanel::PopupSpeedPanel(const PopupSpeedPanel&) = default;

void PopupSpeedPanel::InitPanel() {
    // Only an advertisement that can be shown is offered; a button left from an earlier showing
    // would start nothing.
    if (adBtn) adBtn->gameObject()->SetActive(admobController && admobController->Isloaded());
}

void PopupSpeedPanel::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace legion
