// HeroSkillIceGolem: the ice golem's skill: while it has a unit to fight, a frost nova that hits and
// freezes every enemy within 10.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillIceGolem : public HeroSkill {
  public:
    // The hit event of "IceGolemSkill": the nova, then the recast chance.
    void SkillHit() override;
    void ActiveBuff() override;
    // Declared by the kind; does nothing.
    void AfterHit(engine::GameObject* target, bool isDie) override;

    // No range check, no turn: casts while the combat target is a unit; waits 1 s while casting and 2 s
    // without a unit to fight.
    engine::Routine StartTimeBuff(float delay);
};

}  // namespace legion
