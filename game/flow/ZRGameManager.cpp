// ZRGameManager: singleton registration, the side-defeat test and the battle's end state.
#include "game/flow/ZRGameManager.h"

#include "engine/core/Debug.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/MeterManager.h"
#include "game/flow/SpeedManager.h"

ZRGameManager* ZRGameManager::instance = nullptr;

void ZRGameManager::Awake() {
    instance = this;
    gameState = GAME_STATE_MENU;
}

void ZRGameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool ZRGameManager::CheckPlayerDie(bool isPlayer) const {
    CharactorManager* chars = CharactorManager::instance.get();
    if (!chars) return true;
    for (const auto& body : chars->GetHeroList(isPlayer)) {
        if (CharactorManager::IsLiving(body.get())) return false;
    }
    return true;
}

void ZRGameManager::PopUpPlayerWinPanel() {
    if (gameState != GAME_STATE_PLAY) return;
    engine::Debug::Log("Battle won");
    gameState = GAME_STATE_MENU;
}

void ZRGameManager::PopUpPlayerLosePanel() {
    if (gameState != GAME_STATE_PLAY) return;
    engine::Debug::Log("Battle lost");
    gameState = GAME_STATE_MENU;
}

void ZRGameManager::SetCurMode(GAME_MODE gameMode) {
    curGameMode = gameMode;
    isPvPMode = gameMode == GAME_STATE_PVP;
    isBossMode = gameMode == GAME_STATE_BOSS;
    isArenaMode = gameMode == GAME_STATE_ARENA;
}

void ZRGameManager::UpdateAverages() {
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    auto& placed = legion->CurRocateHeroPlayer();
    float lvSum = 0, gradeSum = 0;
    for (auto& [key, root] : placed) {
        UnitSet* set = root ? root->GetComponent<UnitSet>() : nullptr;
        HeroInfo* info = set && set->curHeroInfo ? set->curHeroInfo.get() : nullptr;
        if (!set || !set->isPlayer || !info) continue;
        lvSum += static_cast<float>(info->unitLv);
        gradeSum += static_cast<float>(info->heroEnhGrade);
    }
    int n = static_cast<int>(placed.Count());
    legion->curAverLv = n > 0 ? lvSum / static_cast<float>(n) : 1.0f;
    legion->curAverGrade = n > 0 ? gradeSum / static_cast<float>(n) : 1.0f;
}

void ZRGameManager::StartStage(GAME_MODE gameMode) {
    SetCurMode(gameMode);
    CharactorManager* chars = CharactorManager::instance.get();
    if (chars) {
        chars->CollectHeroes();
        // Every body is armed before any buff starts, so timed buffs find all bodies ready.
        for (auto* list : {&chars->playerHeroList, &chars->enemyHeroList}) {
            for (auto& body : *list) {
                if (auto* state = body ? body->GetComponent<HeroStateControl>() : nullptr) state->GameStart();
            }
        }
        for (auto* list : {&chars->playerHeroList, &chars->enemyHeroList}) {
            for (auto& body : *list) {
                if (auto* state = body ? body->GetComponent<HeroStateControl>() : nullptr) state->InitBuff();
            }
        }
    }
    UpdateAverages();
    if (CastleHPUpdater::instance) CastleHPUpdater::instance->InitGame();
    if (MeterManager::instance) MeterManager::instance->StartPlay();
    curSpawnUnitCount = 1000;
    gameState = GAME_STATE_PLAY;
    if (SpeedManager::instance) SpeedManager::instance->UpdateBtn();
}
