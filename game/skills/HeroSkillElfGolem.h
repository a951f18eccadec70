// HeroSkillElfGolem: the treant's skill: below half health a guard, once per battle, that cuts every part
// of each hit by skillValue percent for T.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillElfGolem : public HeroSkill {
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
    // While the guard is up: damage, magic and fixed magic parts x (1 - 0.01 x skillValue).
    void ReduceDamage(AttackInfo& dmg) override;

    // The guard for `time`: isGolemShield on the target, the effect grown and later shrunk.
    engine::Routine ActiveShield(engine::Ref<engine::GameObject> target, float time);
};

}  // namespace legion
