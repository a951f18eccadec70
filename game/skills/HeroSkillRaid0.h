// HeroSkillRaid0: the colossus's skill: every basic hit shatters the ground around its target (SD, 15 % of
// the remaining health as true damage, a stun and a push of 5); it takes half physical damage.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillRaid0 : public HeroSkill {
  public:
    void SkillHit() override {}
    // The physical part of every incoming hit is halved; magic passes.
    void ReduceDamage(AttackInfo& dmg) override;
    // In play, while its current target is a unit: the shatter on the target cell's outer ring.
    void GenHitEffect(AttackInfo& target) override;
};

}  // namespace legion
