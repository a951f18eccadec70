// PanelHomeLayout: the home screen (panel 0): the stage label and the start button over the field.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PlainPanels.h"

namespace legion {

// Lobby panels opened by the home screen's buttons (CtrHome::Click_Panel).
inline constexpr int kPanelHeroRoster = 1;
inline constexpr int kPanelCastleView = 2;
inline constexpr int kPanelStagePick = 4;
inline constexpr int kPanelRank = 9;
inline constexpr int kPanelPvp = 14;
inline constexpr int kPanelForge = 13;
inline constexpr int kPanelBoss = 5;
inline constexpr int kPanelSettings = 6;  // opened from the status bar's "SettingsBtn"
inline constexpr int kPanelCollection = 8;
inline constexpr int kPanelMission = 12;

// Builds "PanelHome" (inactive, the area below the status bar; it takes no taps itself, so the field
// stays reachable) with "StageFrame/StageText" (StageManager's stage label) and "StartBtn" (the
// start button the army build binds), and at the bottom left "HeroBtn" (the hero roster) and
// "CastleBtn" (the castle screen), "StageBtn" (the stage picker), "ForgeBtn" (the forge) and "RankBtn"
// (the ranking screen, one of the buttons that need the backend); above the start button the mode
// buttons "ArenaBtn" (the scene binds it to the arena entry popup) and "BossBtn" (the boss panel), left
// of the boss button "TownBtn" (the town screen, with its tutorial anchor "Arrow"), at the top left
// "ShopBtn" (the shop) and "BonusBtn" (the first-purchase bonus popup, bound by the store wiring); at
// the top right, left of the synergy button, "MissionBtn" (the missions), "CollectionBtn" (the
// collection) and "RebirthBtn" (the scene binds it to the rebirth offer).
PanelHome* BuildPanelHome(engine::Transform* panelRoot);

}  // namespace legion
