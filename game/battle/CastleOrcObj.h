// CastleOrcObj: the Orc castle's per-unit effect: its modifiers and the buffs on damage, low hit points and
// kills.
#pragma once

#include "engine/routine/Routine.h"
#include "game/battle/CastleObj.h"

namespace legion {

// An Orc buff adds S = 100 + v(1) to attack speed and cooldown and v(6) to the move speed for a time
// lengthened by L = 1 + v(2)%. While any buff runs (isBuffed) the damage rolls and the low hit-point
// buff wait; kill buffs start whatever runs and add up.
class CastleOrcObj : public CastleObj {
  public:
    bool isLowHPBuffed = false;  // the low hit-point buff has been given in this battle
    bool isBuffed = false;       // an Orc buff runs on this unit

    void Init() override;
    void TakeDamage() override;
    void AfterKill(GridSlot* grid) override;

    // The buff amounts on this unit, without the effect copy (the castle-wide buff adds them too).
    void AddBuff(float value, float move);
    void RemoveBuff(float value, float move);

  private:
    float V(int node) const;
    float Strength() const;
    float Length(float base) const;
    void StartBuff(float time);
    engine::Routine OrcBuff(float value, float time);
};

}  // namespace legion
