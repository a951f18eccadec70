// PanelBossLayout: the boss select panel (panel 5): the Boss and Raid tabs and their card grids.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelBoss.h"

namespace legion {

// Builds "PanelBoss" (a lobby window, inactive) with the tab buttons "Tabs/TabBoss" and "Tabs/TabRaid"
// (textTap), the marker "Tabs/Focus", the tab roots "BossTab" and "RaidTab" with their grids
// "BossTab/Cards" and "RaidTab/Cards", and the card template "BossCard" (inactive) laid out in the
// child order PanelBoss reads; the chest chip of the template is hidden (raid cards show it).
PanelBoss* BuildPanelBoss(engine::Transform* panelRoot);

}  // namespace legion
