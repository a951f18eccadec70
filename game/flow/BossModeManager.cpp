// BossModeManager: preparing a boss or raid battle, its start, and the level, reward and army after it.
#include "game/flow/BossModeManager.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"
#include "game/flow/QuestManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

using engine::Debug;

namespace {

// A win: the boss's level rises, and the next boss of the list opens when it was locked.
void RaiseLevel(std::vector<int>& levels, int bossIdx) {
    if (bossIdx < 0 || bossIdx >= static_cast<int>(levels.size())) {
        Debug::LogWarning("BossModeManager: no level entry for boss {}; nothing raised", bossIdx);
        return;
    }
    levels[static_cast<size_t>(bossIdx)] += 1;
    size_t next = static_cast<size_t>(bossIdx) + 1;
    if (next < levels.size() && levels[next] == 0) levels[next] = 1;
}

}  // namespace

void BossModeManager::Awake() {
    if (!instance) instance = this;
}

void BossModeManager::InitStage(int bossNum, const std::string& name) {
    Prepare(bossNum, name, false);
}

void BossModeManager::InitStageRaid(int bossNum, const std::string& name) {
    Prepare(bossNum, name, true);
}

void BossModeManager::Prepare(int bossNum, const std::string& name, bool raid) {
    SaveManager* save = SaveManager::instance;
    const std::vector<int>* levels = save ? (raid ? &save->curRaidModeLv : &save->curBossModeLv) : nullptr;
    if (!levels || bossNum < 0 || bossNum >= static_cast<int>(levels->size())) {
        Debug::LogWarning("BossModeManager: no {} level for boss {}; nothing prepared",
                          raid ? "raid" : "boss", bossNum);
        return;
    }
    int level = (*levels)[static_cast<size_t>(bossNum)];
    curBossIdx = bossNum;
    if (stageText) stageText->SetText(name + " " + std::to_string(level + 1));
    curStage = level;
    // Choosing again before the step passes builds once, for the latest choice.
    if (deferredBuild_.running()) StopCoroutine(deferredBuild_);
    deferredBuild_ =
        StartCoroutine(raid ? RerocateUnitRaid(bossNum, curStage) : RerocateUnit(bossNum, curStage));
}

engine::Routine BossModeManager::RerocateUnit(int bossNum, int stage) {
    co_await engine::NextPhysicsStep();
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroupBossMode(bossNum, stage);
}

engine::Routine BossModeManager::RerocateUnitRaid(int bossNum, int stage) {
    co_await engine::NextPhysicsStep();
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroupRaidMode(bossNum, stage);
}

void BossModeManager::StartStage() {
    if (ZRGameManager::instance) ZRGameManager::instance->StartStage(ZRGameManager::GAME_STATE_BOSS);
}

void BossModeManager::AfterStageClear(bool isClear) {
    ZRGameManager* flow = ZRGameManager::instance;
    if (!flow || !flow->isBossMode) return;
    flow->isBossMode = false;
    SaveManager* save = SaveManager::instance;
    if (!save) {
        Debug::LogWarning("BossModeManager.AfterStageClear: no player record");
        return;
    }
    // The level of the selected mode; another selection (Infi) changes no level but still returns
    // to the single-mode stage with its (empty) reward.
    if (isClear && curSelect == BossPanelSelect::Raid) {
        RaiseLevel(save->curRaidModeLv, curBossIdx);
    } else if (isClear && curSelect == BossPanelSelect::Boss) {
        RaiseLevel(save->curBossModeLv, curBossIdx);
        if (QuestManager* quests = QuestManager::instance) quests->CheckQuest("Clear boss mode");
    }
    curStage = save->severData.curStage;
    if (RewardManager::instance) RewardManager::instance->GetReward();
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroup(curStage);
    if (stageText) stageText->SetText("Stage " + std::to_string(save->severData.curStage + 1));
}

}  // namespace legion
