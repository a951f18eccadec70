// HeroSkillHydra: the hydra's skill: every kill by its basic hits adds 0.1 to its attack speed for the
// rest of the battle.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillHydra : public HeroSkill {
  public:
    // A lethal basic hit: own HeroBuffAbillity.attackSpeed += 0.1 (cleared by the next battle start).
    void AfterHit(engine::GameObject* target, bool isDie) override;
};

}  // namespace legion
