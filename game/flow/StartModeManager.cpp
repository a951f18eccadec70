// StartModeManager: singleton registration and the first-start popup buttons.
#include "game/flow/StartModeManager.h"

namespace legion {

// Hides the first-start popups and passes button presses on to the scene's hooks.
void StartModeManager::Awake() {
    if (!instance) instance = this;
}

void StartModeManager::InitStage() {
    if (townSelectPopup) townSelectPopup->SetActive(false);
    if (heroSelectPopup) heroSelectPopup->SetActive(false);
    // Calling an empty std::function throws, so each hook is tested first and an unwired one makes
    // its button do nothing.
    if (hooks.closeSelectPanel) hooks.closeSelectPanel();
}

void StartModeManager::StartUnitSet() {
    if (hooks.openHeroSelect) hooks.openHeroSelect(curStage);
}

void StartModeManager::StartCastleStartMode() {
    if (hooks.openCastleSelectStartMode) hooks.openCastleSelectStartMode();
}

void StartModeManager::StartUnitSetStartMode() {
    if (hooks.openHeroSelectStartMode) hooks.openHeroSelectStartMode();
}

}  // namespace legion
