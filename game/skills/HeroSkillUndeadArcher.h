// HeroSkillUndeadArcher: the dark ranger's skill: every basic hit carries SD magic damage and halves the
// struck unit's movement for 3 s.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillUndeadArcher : public HeroSkill {
  public:
    float addtionalMagicDmg = 0;  // not used

    // skillCooldown x (100 + GetCoolDown()) / 100: the cooldown stat lengthens T (the automatic skill
    // shot's wait and the description).
    float GetSkillTime() override;
    // magicDamage += SD on every basic hit record, castle blocks included.
    void AddtionalAttackInfo(AttackInfo& aInfo) override;
    // At a unit: a running arrow slow is ended, then a new one of -50 % for 3 s.
    void AfterHit(engine::GameObject* target, bool isDie) override;
};

}  // namespace legion
