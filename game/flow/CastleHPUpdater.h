// CastleHPUpdater: the holder of both castles' hit points, which castle blocks report their hits to.
#pragma once

#include "engine/core/Component.h"

// The castle hit points of the running battle. Castle blocks call Attack for every hit on a castle;
// the castle HUD (bars, texts) and the end of a battle at 0 hit points are built on these values by
// the battle flow.
class CastleHPUpdater : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static CastleHPUpdater* instance;

    float curPlayerCastleHP = 0;
    float curEnemyCastleHP = 0;
    // Both castles' maximum, always set together to the castle hit points of the player's level.
    float maxPlayerCastleHP = 0;
    float maxEnemyCastleHP = 0;

    void Awake() override;
    void OnDestroy() override;

    // A hit on a castle: that castle's current hit points drop by `dmg` (they may go below 0).
    void Attack(bool isPlayerCastle, float dmg);
    // Resets both castles to full: the maximum is CastleManager::GetCastleHP of the record's
    // userLv (the bars, texts and the arena's stage level come with the castle HUD).
    void InitGame();
};
