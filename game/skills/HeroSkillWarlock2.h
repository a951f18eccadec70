// HeroSkillWarlock2: the hex caster's skill: a skill arrow that is always critical, with the unit's
// critical chance added to its critical damage.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillWarlock2 : public HeroSkill {
  public:
    int count = 0;
    engine::Ref<engine::GameObject> targetEnemy;
    bool isSkill = false;

    // The hit event of "WarlockSkill": the critical arrow, then the recast chance.
    void SkillHit() override;
    void ActiveBuff() override;
    // Marks every skill projectile (which selects its skill hit effect).
    void AddtionalAttackInfoSkilled(AttackInfo& aInfo) override;

    // As the orc warlock's: a cast without a target after a 2 s wait still plays.
    engine::Routine StartTimeBuff(float delay);

  private:
    void Aim();
    void Cast();
};

}  // namespace legion
