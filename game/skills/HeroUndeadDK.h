// HeroUndeadDK: the dread guard's skill: below half health a guard, once per battle, that cancels magic
// damage for T and brings a shield of 20 % of the maximum health.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroUndeadDK : public HeroSkill {
  public:
    bool isShield = false;  // the guard was raised in this battle

    // skillCooldown x (100 + GetCoolDown()) / 100: the cooldown stat lengthens the guard.
    float GetSkillTime() override;
    // {0} = T.
    std::string GetDesc() override;
    void InitSkill() override;
    void ActiveBuff() override {}
    // A non-lethal hit while the health before it is below half raises the guard (once per battle).
    void Attaked(float dmg) override;
    // While the guard is up: the magic and fixed magic parts become 0.
    void ReduceDamage(AttackInfo& dmg) override;

    // The guard for `time`: isDKShield on the target, the shield, the effect grown and later shrunk.
    engine::Routine ActiveShield(engine::Ref<engine::GameObject> target, float time);
};

}  // namespace legion
