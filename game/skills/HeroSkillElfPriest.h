// HeroSkillElfPriest: the druid's skill: every T a heal of SD on the most wounded ally.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillElfPriest : public HeroSkill {
  public:
    // Starts the healer loop with T read once.
    void ActiveBuff() override;

    // Wait T, heal the most wounded ally, again; the caster's own state is not looked at.
    engine::Routine StartTimeBuff(float delay);
    // skillBuffObject as a child of the target (the template removes itself), then Heal(SD).
    void HealTarget(engine::GameObject* target);
};

}  // namespace legion
