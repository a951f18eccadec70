// ZRGameManager: singleton registration, the side-defeat test and the battle's end state.
#include "game/flow/ZRGameManager.h"

#include "engine/core/Debug.h"
#include "game/battle/CharactorManager.h"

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
