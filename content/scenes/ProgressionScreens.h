// ProgressionScreens: the quests, missions, rebirth, settings, collection and tutorial, wired to the lobby.
#pragma once

#include "content/ui/LobbyLayout.h"
#include "game/data/Sheets.h"
#include "game/flow/CastleManager.h"
#include "game/flow/MissionManager.h"
#include "game/flow/QuestManager.h"
#include "game/flow/ResetManager.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UITutorial.h"

namespace legion {

// The managers the scene made for these screens (dormant until the scene wakes them).
struct ProgressionManagers {
    MissionManager* missions = nullptr;
    ResetManager* reset = nullptr;
    TutorialManager* tutorial = nullptr;
    CastleManager* castles = nullptr;
};

// What was built (transient: valid while the scene is).
struct ProgressionScreens {
    QuestManager* quests = nullptr;
    UITutorial* guide = nullptr;
};

// The quest banner (drawn above the home panel, below every other panel), the settings button on the
// status bar and the settings' language list, the rebirth popups and the home's rebirth button, the
// missions' sheet and sound, the collection's hero popup (the collection draws below it), the guided
// steps on the roster, and the tutorial arrows on their targets. Panels 6, 8 and 12 come from the
// panel table (GamePanelFactories).
ProgressionScreens WireProgressionScreens(LobbyObjects& lobby, const SheetSet& sheets,
                                          const ProgressionManagers& managers, PanelHeroPopup* heroPopup);

}  // namespace legion
