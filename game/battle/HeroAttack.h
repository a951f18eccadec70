// HeroAttack: the projectile launcher of ranged units; the base fires nothing.
#pragma once

#include "engine/core/Component.h"

namespace legion {

class HeroStateControl;
class CasleBlock;

// Called from the attack clip events and the siege loop (AnimationContol) and by skills. dmg and
// fixMagicDmg are the shooter's HeroAbillity::GetDamage and GetFixMagicDamage.
class HeroAttack : public engine::Behaviour {
  public:
    // A basic shot at a unit; isSkillShot is not used.
    virtual void ShootArrow(float dmg, float fixMagicDmg, HeroStateControl* target, bool isSkillShot) {
        (void)dmg;
        (void)fixMagicDmg;
        (void)target;
        (void)isSkillShot;
    }
    // A basic shot at a castle block.
    virtual void ShootArrow(float dmg, float fixMagicDmg, CasleBlock* target) {
        (void)dmg;
        (void)fixMagicDmg;
        (void)target;
    }
    // The skill's active projectile at a unit, with the damage the skill computed.
    virtual void ShootArrowSkill(float dmg, float fixMagicDmg, HeroStateControl* target) {
        (void)dmg;
        (void)fixMagicDmg;
        (void)target;
    }
};

}  // namespace legion
