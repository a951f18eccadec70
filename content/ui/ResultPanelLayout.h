// ResultPanelLayout: the win and lose panels of every mode, each with its reward row and its follow-up
// button.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/PanelResult.h"

namespace legion {

struct ResultPanels {
    PanelResult* win = nullptr;  // single and boss mode share this pair
    PanelResult* lose = nullptr;
    PanelResult* winArena = nullptr;
    PanelResult* loseArena = nullptr;
    PanelResult* winPvp = nullptr;
    PanelResult* losePvp = nullptr;
};

// Builds the six panels under `popupRoot` (inactive) and hands them, their reward rows ("Rewards")
// and the single win panel's skip note ("SkipNote") to `flow`. Each panel's "ContinueBtn" runs the
// panel's follow-ups once (PanelResult::Confirm); the follow-ups are wired by the mode they belong to.
ResultPanels BuildResultPanels(engine::Transform* popupRoot, ZRGameManager& flow);

// The single-mode follow-ups of the shared single/boss panels: StageManager::AfterStageClear with the
// panel's result (it does nothing after a boss battle, whose own follow-up comes with boss mode).
void WireSingleFollowUps(const ResultPanels& panels);
// The other modes' follow-ups, after the single-mode ones: BossModeManager::AfterStageClear on the
// shared panels (it runs once the single-mode follow-up has seen the boss battle and done nothing), the
// arena win's ArenaModeManager::AfterStageClear(true) and the arena loss's OpenArenaModeReward.
void WireModeFollowUps(const ResultPanels& panels);

}  // namespace legion
