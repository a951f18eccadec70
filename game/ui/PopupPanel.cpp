// PopupPanel: the give-up confirmation's bindings and the loss it asks for.
#include "game/ui/PopupPanel.h"

#include "engine/core/GameObject.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/Utility.h"

namespace legion {

// Asks before giving up a battle and passes a confirmed loss to the game manager. Each opening
// replaces the listeners of both buttons, and the popup is shown after they are bound.
void PopupPanel::PopupExitPanel() {
    Utility::SetLocalizeTerm("ExitDesc", desc.get());
    if (ButtonBase* cancel = btn1.get()) {
        cancel->gameObject()->SetActive(true);
        cancel->onClick.RemoveAllListeners();
        cancel->onClick.AddListener([this] { ClosePanel(); });
    }
    if (ButtonBase* confirm = btn2.get()) {
        confirm->gameObject()->SetActive(true);
        confirm->onClick.RemoveAllListeners();
        confirm->onClick.AddListener([this] { ClosePanel(); });
        confirm->onClick.AddListener([this] { PopupLosePanel(); });
    }
    gameObject()->SetActive(true);
}

void PopupPanel::ClosePanel() {
    gameObject()->SetActive(false);
}

void PopupPanel::PopupLosePanel() {
    ZRGameManager* game = ZRGameManager::instance;
    // The state is checked at the moment of confirming, since the battle may have ended while the
    // question was open; in that case no loss is reported.
    if (game && game->gameState == ZRGameManager::GAME_STATE_PLAY) game->PopUpPlayerLosePanel();
}

}  // namespace legion
