// HeroSkillAxeEnemy: the enemy axeman's skill: every hit on a unit splashes 10 % of its physical damage
// onto the enemies around the target.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillAxeEnemy : public HeroSkill {
  public:
    // In play only: 0.1 x the record's physical damage, as the hit unit took it, to each enemy ground
    // unit of its outer ring (itself included), through each one's armour again.
    void GenHitEffect(AttackInfo& target) override;
};

}  // namespace legion
