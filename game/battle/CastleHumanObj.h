// CastleHumanObj: the Human castle's per-unit effect: its modifiers, the opening immune time and the potions.
#pragma once

#include "engine/routine/Routine.h"
#include "game/battle/CastleObj.h"

namespace legion {

// Potions: the extra one rolled once (chance v(16)%) at the first damage that leaves the unit below
// half its hit points, the guaranteed one at the first later damage below holypointStart. At most
// two a battle.
class CastleHumanObj : public CastleObj {
  public:
    float holypointStart = 0.2f;    // hit-point fraction under which the guaranteed potion is drunk
    float holypotionRatoi = 0;      // fraction of max hit points a potion heals
    bool isPotion = false;          // the guaranteed potion has been drunk
    bool isAdditionPotion = false;  // the extra potion's chance has been rolled

    void Init() override;
    void TakeDamage() override;
    // A potion: its effect, the heal and the boosts of nodes 1, 2, 6, 8 and 10 scaled by abilBunus.
    void HolyPotion();

  private:
    float V(int node) const;
    engine::Routine Immune(float time);
    engine::Routine AddAttackSpeed(float amount, float time);
    engine::Routine AddMagixDmg(float addtional, float time);
    engine::Routine AddPent(float addtional, float time);
};

}  // namespace legion
