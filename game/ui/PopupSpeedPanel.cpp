// PopupSpeedPanel: the advertisement button follows the loaded state.
#include "game/ui/PopupSpeedPanel.h"

#include "engine/core/GameObject.h"

void PopupSpeedPanel::InitPanel() {
    if (admobIsLoaded && admobIsLoaded() && adBtn) adBtn->gameObject()->SetActive(true);
}

void PopupSpeedPanel::ClosePanel() {
    gameObject()->SetActive(false);
}
