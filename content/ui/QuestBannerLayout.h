// QuestBannerLayout: the lobby's quest banner on the home and town screens, and the quest manager's object.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/QuestManager.h"

namespace legion {

// Builds "QuestManager" under `panelRoot` (active, it takes no taps) with the hidden banner "QuestBanner"
// (a button that opens the quest, the reward picture and amount, the quest's text and its progress bar)
// at the top left, below the castle bars; returns the manager with its scene values.
QuestManager* BuildQuestBanner(engine::Transform* panelRoot);

}  // namespace legion
