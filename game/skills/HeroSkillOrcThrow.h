// HeroSkillOrcThrow: the axe thrower's skill: its automatic skill throw hits harder the farther it flies.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

// No loop of its own: every 0.8 T to 1.2 T the next basic throw becomes the skillShootObject projectile
// (HeroSkill::CheckSkillUseTime) and carries the bonus.
class HeroSkillOrcThrow : public HeroSkill {
  public:
    // The physical part grows by (d / 15 + 0.7) x SD, d the ground distance to the target at the throw.
    void AddtionalAttackInfoSkilled(AttackInfo& aInfo) override;
};

}  // namespace legion
