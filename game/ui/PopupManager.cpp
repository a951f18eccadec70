// PopupManager: chooses the exit popup by mode.
#include "game/ui/PopupManager.h"

#include "engine/core/Debug.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

// Routes the exit button by game mode. Arena mode returns even when its note is missing, so it
// doesn't fall through to the give-up confirmation used elsewhere.
void PopupManager::Awake() {
    if (!instance) instance = this;
}

void PopupManager::OpenExitPanel() {
    if (ZRGameManager::ArenaMode()) {
        if (arenaModeExitPanel) arenaModeExitPanel->OpenArenaModeExit();
        return;
    }
    if (popupPanel) {
        popupPanel->PopupExitPanel();
    } else {
        engine::Debug::LogWarning("PopupManager::OpenExitPanel: no confirmation popup");
    }
}

}  // namespace legion
