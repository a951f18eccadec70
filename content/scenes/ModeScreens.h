// ModeScreens: the arena run, its end reward and boss mode wired to the lobby's screens and popups.
#pragma once

#include "content/ui/LobbyLayout.h"
#include "game/battle/SynergyManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ArenaModeRewardManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/PanelCastleSkillArena.h"
#include "game/ui/TownSelectPopup.h"

namespace legion {

struct ModeManagers {
    ArenaModeManager* arena = nullptr;
    ArenaModeRewardManager* arenaReward = nullptr;
    BossModeManager* boss = nullptr;
    SynergyManager* synergy = nullptr;  // its third list is the arena screen's
};

// The run's scene values (offer periods, both offer tiers' chances, the badge step and sprites, the
// end-of-run gold, experience and scrolls, the badge sounds); its popups (the shared castle choice
// and hero picks, the item offer and the end reward, built here); the arena screen's labels, start,
// item strip, tree button and synergy list; the home screen's Arena button and the entry popup's confirm;
// boss mode's stage label. The result panels' follow-ups are ResultPanelLayout's.
void WireModes(const LobbyObjects& lobby, const ModeManagers& modes, ZRGameManager& flow, StageManager& stage,
               TownSelectPopup* town, HeroSelectPopup* heroes, PanelCastleSkillArena* arenaTree);

}  // namespace legion
