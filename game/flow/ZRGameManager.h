// ZRGameManager: the battle flow manager; its singleton, mode flags, game state and the side-defeat test.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ZRGameManager : public engine::Behaviour {
  public:
    enum GAME_STATE : int { GAME_STATE_MENU = 0, GAME_STATE_PLAY = 1, GAME_STATE_PAUSE = 2 };
    // The battle mode; its members are spelled with GAME_STATE_ as the modes always were.
    enum GAME_MODE : int {
        GAME_STATE_SINGLE = 0,
        GAME_STATE_ARENA = 1,
        GAME_STATE_BOSS = 2,
        GAME_STATE_PVP = 3,
    };

    // The singleton; a later wake replaces it.
    static ZRGameManager* instance;

    // Mode of the current or last battle.
    GAME_MODE curGameMode = GAME_STATE_SINGLE;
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

    // Sets curGameMode and the matching one of the three mode flags (none for single).
    void SetCurMode(GAME_MODE gameMode);
    // Starts the battle of the units on the board: the mode, every player body's then every enemy
    // body's GameStart, every InitBuff, the averages of the placed squads, both castles' hit points,
    // the damage meter, and last the play state and the chosen speed. The lobby screens, castle
    // skills and synergies join this sequence with the battle flow.
    void StartStage(GAME_MODE gameMode);
    // LegionManager's curAverLv and curAverGrade from the player's placed squads: level and grade
    // sums of the player squads over the number of placement entries; with no entry both are 1
    // (the lowest level and grade of a squad) rather than a division by zero.
    static void UpdateAverages();
};
