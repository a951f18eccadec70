// PanelMissionLayout: the mission panel: its tab strip and the mission list, whose rows the mission
// manager builds.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/MissionManager.h"
#include "game/ui/PanelMission.h"

namespace legion {

// Builds "PanelMission" under `panelRoot` (inactive) with the tab "TabMissions" and its list, and gives
// `missions` the list's content as slotList and the row template "MissionSlot" ("Desc", "Slider" with
// the bar at child 0 and the count at child 4, "Image" with the amount at child 0).
PanelMission* BuildPanelMission(engine::Transform* panelRoot, MissionManager& missions);

}  // namespace legion
