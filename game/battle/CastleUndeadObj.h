// CastleUndeadObj: the Undead castle's per-unit effect: modifiers, skeletons on kills and deaths, the kill
// shield, the death blast and the hit bonuses.
#pragma once

#include "game/battle/CastleObj.h"

namespace legion {

// The kill and death hooks act only while the battle is in play.
class CastleUndeadObj : public CastleObj {
  public:
    bool isShield = false;  // not read

    void Init() override;
    void AfterKill(GridSlot* grid) override;
    void AfterDie(GridSlot* grid) override;
    void AfterHit(GridSlot* grid, AttackInfo& info) override;

    // A shield of v(7)% of max hit points for 3 s (of 0 without node 7).
    void GenShield();
    // v(6)% of this unit's max hit points as true damage to the other side's ground units on the
    // inner ring of `grid`; nothing without node 6.
    void GenExplode(GridSlot* grid);

  private:
    float V(int node) const;
};

}  // namespace legion
