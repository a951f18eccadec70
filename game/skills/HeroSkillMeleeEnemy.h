// HeroSkillMeleeEnemy: the enemy raider's skill: every swing adds 0.1 percent points to the unit's
// damage multiplier, up to 5 stacks; all of it falls away 3 s after the last swing.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

// The stacks live on the unit's HeroBuffAbillity (buff.incDamageStack, mulDamage); prevTime is the time
// of the last swing. The reset removes only the share this skill added, so shares other effects put
// on the multiplier survive it.
class HeroSkillMeleeEnemy : public HeroSkill {
  public:
    float ownShare = 0;  // the part of mulDamage this skill has added since its last reset

    void AfterAttack() override;

    // One stack more and a fresh 3 s window.
    engine::Routine IncDmg(engine::GameObject* unit, float time);
    // At 5 stacks: only the fresh window.
    engine::Routine IncDmgMaxStack(engine::GameObject* unit, float time);

  private:
    engine::Routine ResetAfter(engine::GameObject* unit, float time);
};

}  // namespace legion
