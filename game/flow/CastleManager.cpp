// CastleManager: singleton registration and the slot button refresh.
#include "game/flow/CastleManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/RewardManager.h"

CastleManager* CastleManager::instance = nullptr;

void CastleManager::Awake() {
    if (!instance) instance = this;
}

void CastleManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CastleManager::UpdateGridButton() {}

int CastleManager::GetCastleHP(int lv) const {
    if (!castleLevelData || castleLevelData->dataArray.empty()) {
        engine::Debug::LogError("CastleManager: CastleLevel row 0 is missing");
        return 0;
    }
    const CastleLevelData& row = castleLevelData->dataArray[0];
    return std::min(row.maxhp, row.starthp + row.perlevel * (lv - 1));
}

int CastleManager::GetExpThreshold(int lv) const {
    if (!castleLevelData || castleLevelData->dataArray.empty()) {
        engine::Debug::LogError("CastleManager: CastleLevel row 0 is missing");
        return 0;
    }
    const CastleLevelData& row = castleLevelData->dataArray[0];
    return std::min(row.maxexp, row.lexpstart + row.lexpfactor * (lv - 1));
}

void CastleManager::AddExp(int exp) {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    auto& rec = save->severData;
    int threshold = GetExpThreshold(rec.userLv);
    if (threshold <= 0) {
        engine::Debug::LogWarning("CastleManager.AddExp: threshold {} at level {}; no level-up", threshold,
                                  rec.userLv);
        rec.userExp += exp;
    } else if (rec.userExp + exp < threshold) {
        rec.userExp += exp;
    } else {
        rec.userExp += exp - threshold;
        // The grant ends in AddExp(0) before the level is raised: each further completed threshold
        // levels up at once, paid for the same level.
        if (RewardManager* reward = RewardManager::instance) {
            reward->SetLevelUpReward(rec.userLv);
            reward->GetReward();
        }
        rec.userLv += 1;
    }
    if (CastleHPUpdater::instance) CastleHPUpdater::instance->InitGame();
}
