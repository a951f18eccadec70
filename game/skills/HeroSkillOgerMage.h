// HeroSkillOgerMage: the ogre magi's skill: each hit event of its cast fires a weak skill arrow at a
// random enemy, and each arrow splashes its magic damage over the inner ring of the unit it strikes.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillOgerMage : public HeroSkill {
  public:
    int count = 0;  // hit events of the current cast; a recast is possible from the sixth
    engine::Ref<engine::GameObject> targetEnemy;
    bool isSkill = false;

    // Each hit event of "OgerMageSkill": an arrow of 0.18 SD at a random enemy.
    void SkillHit() override;
    // The base description with the arrow's share: the AP part is (GetAbilPower x APFactor +
    // skillValue) x 0.18 and no AD part is shown; the placeholders do not shift without a cooldown.
    std::string GetDesc() override;
    void ActiveBuff() override;
    void AddtionalAttackInfoSkilled(AttackInfo& aInfo) override;
    // In play, for a marked record: the record's magic damage, as the struck unit took it, to every enemy
    // of the struck unit's inner ring.
    void GenHitEffect(AttackInfo& target) override;

    // No target check: casts on every pass.
    engine::Routine StartTimeBuff(float delay);

  private:
    void Cast();
};

}  // namespace legion
