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

    void Awake() override;
    void OnDestroy() override;

    // A hit on a castle: that castle's current hit points drop by `dmg` (they may go below 0).
    void Attack(bool isPlayerCastle, float dmg);
};
