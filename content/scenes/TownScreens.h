// TownScreens: the towns and their screens, the field's touch controller and the field selection panel,
// linked with the lobby and the managers.
#pragma once

#include "content/scenes/EquipmentScreens.h"
#include "content/ui/LobbyLayout.h"
#include "engine/camera/Camera.h"
#include "game/battle/DragManager.h"
#include "game/data/Sheets.h"
#include "game/flow/TownManager.h"

namespace legion {

class ArenaModeManager;
class LegionManager;
class SynergyManager;
class TutorialManager;
class RewardManager;
class StartModeManager;
class ZRGameManager;

struct TownManagers {
    TownManager* town = nullptr;
    DragManager* drag = nullptr;
    LegionManager* legion = nullptr;
    ZRGameManager* flow = nullptr;
    StartModeManager* startMode = nullptr;
    RewardManager* reward = nullptr;
    ArenaModeManager* arena = nullptr;
    SynergyManager* synergy = nullptr;
    TutorialManager* tutorial = nullptr;
};

// Builds the towns of assets/town.json, the new-town and building popups and the field selection
// panel; gives the town manager its sheet, towns, tabs and popup, the touch controller its camera,
// views and pan limits, the managers that close or follow the selection panel their hooks, and the
// tutorial the home Town button's arrow "tutorialTownBtn".
void WireTownScreens(LobbyObjects& lobby, const EquipmentScreens& equipment, const TownManagers& managers,
                     engine::Camera* fieldCamera, const SheetSet& sheets);

}  // namespace legion
