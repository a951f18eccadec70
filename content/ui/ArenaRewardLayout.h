// ArenaRewardLayout: the arena run's end-of-run reward popup: the badge, the cleared stages, the reward
// icons and the item button.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/ArenaModeRewardManager.h"

namespace legion {

// Builds "ArenaRewardPopup" (inactive) under `popupRoot` and hands its parts to `reward`: the popup,
// "Window/ClearedText" (textTitle), "Window/Badge" with "Window/Badge/Text" (arenaBadge, arenaBadgeText),
// the icon row "Window/Rewards" (slotList) with its icon template and the seven kinds' sprites,
// "Window/ItemBtn" (GetItem) and the closing buttons "Window/OkBtn" and "Window/BtnClose".
void BuildArenaRewardPopup(engine::Transform* popupRoot, ArenaModeRewardManager& reward);

}  // namespace legion
