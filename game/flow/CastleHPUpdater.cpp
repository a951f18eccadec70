// CastleHPUpdater: singleton registration and castle hits.
#include "game/flow/CastleHPUpdater.h"

#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"

CastleHPUpdater* CastleHPUpdater::instance = nullptr;

void CastleHPUpdater::Awake() {
    if (!instance) instance = this;
}

void CastleHPUpdater::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CastleHPUpdater::Attack(bool isPlayerCastle, float dmg) {
    if (isPlayerCastle) {
        curPlayerCastleHP -= dmg;
    } else {
        curEnemyCastleHP -= dmg;
    }
}

void CastleHPUpdater::InitGame() {
    int lv = SaveManager::instance ? SaveManager::instance->severData.userLv : 1;
    float hp = CastleManager::instance ? static_cast<float>(CastleManager::instance->GetCastleHP(lv)) : 0.0f;
    maxPlayerCastleHP = maxEnemyCastleHP = hp;
    curPlayerCastleHP = maxPlayerCastleHP;
    curEnemyCastleHP = maxEnemyCastleHP;
}
