// CastleHPUpdater: singleton registration and castle hits.
#include "game/flow/CastleHPUpdater.h"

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
