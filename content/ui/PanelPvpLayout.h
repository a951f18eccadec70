// PanelPvpLayout: the PvP lobby (panel 14), the PvP main screen (panel 18) and the 30 tier badges.
#pragma once

#include <vector>

#include "content/ui/PanelHomeLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/PlainPanels.h"
#include "game/ui/PvpModePanel.h"

namespace legion {

// Registers the badge templates "PvpBadge0".."PvpBadge29" (a coloured medal per band of five tiers
// with the tier number) and returns them in tier order.
std::vector<const engine::Prefab*> PvpBadges();

// Builds "PanelPvp" (inactive) under the panel root: the own rank "RankName", "RankText" and "Rank",
// the ticket count "Tickets/Price" (rewardText), the version notice "VersionText" and "StartBtn".
PvpModePanel* BuildPanelPvp(engine::Transform* panelRoot);

// Builds "PanelPvpMain" (inactive, over the field): "Names" with "UserName", "Versus", "EnemyName"
// and the badge holder "EnemyBadge", "RefreshBtn" with "Count", "BattleBtn", "ExitBtn" and the exit
// confirmation "ExitPanel" ("Window/ConfirmBtn", "Window/CancelBtn"); binds them to `pvp`.
PanelPvpMain* BuildPanelPvpMain(engine::Transform* panelRoot, PvpModePanel& pvp);

// The opponent's name on the battle screen, "PvpEnemyName" (enemyName: filled when a PvP battle starts,
// emptied when PvP is left).
void BuildPvpBattleName(engine::Transform* battleScreen, PvpModePanel& pvp);

}  // namespace legion
