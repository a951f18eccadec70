// CastleManager: singleton registration and the slot button refresh.
#include "game/flow/CastleManager.h"

CastleManager* CastleManager::instance = nullptr;

void CastleManager::Awake() {
    if (!instance) instance = this;
}

void CastleManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CastleManager::UpdateGridButton() {}
