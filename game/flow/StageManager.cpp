// StageManager: stage label, deferred build, start button and the single-mode follow-up.
#include "game/flow/StageManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/TutorialManager.h"

namespace legion {

using engine::Debug;

// Keeps curStage in step with the saved record and has SpawnManager build the matching enemy army.
// InitStage copies the record's stage and defers the build, StartStage hands the battle to
// ZRGameManager, and AfterStageClear moves the record, collects the reward and builds the next
// army at once.
void StageManager::Awake() {
    if (!instance) instance = this;
}

void StageManager::UpdateStageText() {
    SaveManager* save = SaveManager::instance;
    if (stageText && save) stageText->SetText("Stage " + std::to_string(save->severData.curStage + 1));
}

void StageManager::InitStage() {
    SaveManager* save = SaveManager::instance;
    if (!save) {
        Debug::LogWarning("StageManager.InitStage: no player record");
        return;
    }
    UpdateStageText();
    curStage = save->severData.curStage;
    // A second call before the step passes builds once, for the latest stage.
    if (deferredBuild_.running()) StopCoroutine(deferredBuild_);
    deferredBuild_ = StartCoroutine(BuildAfterStep());
}

engine::Routine StageManager::BuildAfterStep() {
    co_await engine::NextPhysicsStep();
    // Reads the field after the wait, so a stage changed in between is the one built.
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroup(curStage);
}

void StageManager::StartStage() {
    if (ZRGameManager::instance) ZRGameManager::instance->StartStage(ZRGameManager::GAME_STATE_SINGLE);
}

void StageManager::AfterStageClear(bool isClear) {
    if (ZRGameManager::instance && ZRGameManager::instance->isBossMode) return;
    SaveManager* save = SaveManager::instance;
    RewardManager* reward = RewardManager::instance;
    // Tested before the record is touched, so a refused press moves no stage and grants nothing.
    if (!save || !reward || reward->pendingSource != RewardManager::RewardSource::Single) {
        Debug::Log("StageManager.AfterStageClear: no single-mode result to follow up");
        return;
    }
    auto& rec = save->severData;
    if (isClear) {
        // From curStage 4 a plain win leads to 5, and one with isSkip to 6.
        if (reward->isSkip) rec.curStage += 1;
        rec.curStage += 1;
        rec.maxStage = std::max(rec.maxStage, rec.curStage);
        // Must follow the maxStage line, as it takes over the value just raised there.
        rec.ladderStage = std::max(rec.ladderStage, rec.maxStage);
    } else {
        // A loss turns 3 into 2 and leaves 0 at 0; maxStage and ladderStage keep their values.
        rec.curStage = std::max(rec.curStage - 1, 0);
    }
    curStage = rec.curStage;
    reward->GetReward();
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroup(curStage);
    UpdateStageText();
    if (rec.curStage == 1 && TutorialManager::instance)
        TutorialManager::instance->NextTutorial("tutorialCastleBtn");
}

}  // namespace legion
