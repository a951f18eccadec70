// ZRGameManager: the battle flow manager; its singleton, mode flags, game state and the side-defeat test.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ZRGameManager : public engine::Behaviour {
  public:
    enum GAME_STATE : int { GAME_STATE_MENU = 0, GAME_STATE_PLAY = 1, GAME_STATE_PAUSE = 2 };

    // The singleton; a later wake replaces it.
    static ZRGameManager* instance;

    bool isArenaMode = false;
    bool isPvPMode = false;
    bool isBossMode = false;
    // Scene value: the stun effect handed to a unit stunned by an on-hit chance.
    const engine::Prefab* skillEffectStunObject = nullptr;
    GAME_STATE gameState = GAME_STATE_MENU;
    // Next index of a squad summoned during a battle (1000 at every battle start).
    int curSpawnUnitCount = 1000;

    // Becomes the instance; the lobby state.
    void Awake() override;
    void OnDestroy() override;

    // True while an arena run is on (false when no battle flow manager exists).
    static bool ArenaMode() { return instance && instance->isArenaMode; }

    // True when the side's body list holds no body that exists and is not dying (an empty list too).
    bool CheckPlayerDie(bool isPlayer) const;
    // End the battle with that result, once: they act only while a battle is in play. The panels,
    // rewards and the teardown come with the battle flow; here the state goes back to the lobby.
    void PopUpPlayerWinPanel();
    void PopUpPlayerLosePanel();
};
