// ZRGameManager: singleton registration.
#include "game/flow/ZRGameManager.h"

ZRGameManager* ZRGameManager::instance = nullptr;

void ZRGameManager::Awake() {
    instance = this;
}

void ZRGameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
