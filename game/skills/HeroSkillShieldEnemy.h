// HeroSkillShieldEnemy: the enemy guard's skill: each incoming hit or skill damage loses its physical
// part with chance 0.2.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillShieldEnemy : public HeroSkill {
  public:
    // Magic and fixed parts pass unchanged.
    void ReduceDamage(AttackInfo& dmg) override;
};

}  // namespace legion
