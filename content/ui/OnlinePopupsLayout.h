// OnlinePopupsLayout: the save manager's loading popup (while a cloud answer is awaited) and its ending
// popup (save and exit, with retry and quit after a failed final write).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace legion {

struct OnlinePopups {
    engine::GameObject* loading = nullptr;  // "PopupLoading", inactive
    engine::GameObject* ending = nullptr;   // "PopupEnding", inactive
};

// Builds both under the popup root. The ending popup shows "Saving..." and, once `ShowEndingFailure` ran,
// the failure note with "RetryBtn" (SaveManager::SaveAndExit again) and "QuitBtn" (quits at once).
OnlinePopups BuildOnlinePopups(engine::Transform* popupRoot);
void ShowEndingFailure(engine::GameObject* ending);

}  // namespace legion
