// PanelDailyLayout: the daily reward (lobby panel 15): the day slots, the countdown and the claim button.
#pragma once

#include "engine/core/Transform.h"
#include "game/data/Sheets.h"
#include "game/ui/PanelDailyReward.h"

namespace legion {

inline constexpr int kPanelDaily = 15;

// Builds "PanelDailyReward" with "Slots" (the day slots), "RemainTime" and "ClaimBtn"; the rows come
// from `daily`.
PanelDailyReward* BuildPanelDaily(engine::Transform* panelRoot, const Daily* daily);

}  // namespace legion
