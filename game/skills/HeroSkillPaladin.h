// HeroSkillPaladin: the sentinel's skill: without animation, a strike of magic damage on a random enemy
// of its own outer ring.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillPaladin : public HeroSkill {
  public:
    bool isPlayer = false;  // the caster's side, stored by ActiveBuff

    void ActiveBuff() override;

    // Every [0.8 T, 1.2 T]: a random candidate among the ground and air occupants of the outer ring;
    // no animation, no sound, no check of the caster's own state.
    engine::Routine StartTimeBuff(float delay);
    void TunderTarget(engine::GameObject* target);
};

}  // namespace legion
