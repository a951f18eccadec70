// HerpSkillPriest: the priest's skill: a shield of SD for 5 s on the most wounded ally, at battle start
// and then every T.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HerpSkillPriest : public HeroSkill {
  public:
    // Starts the shield loop with T read once.
    void ActiveBuff() override;

    // Shield the most wounded ally, wait T, again: the first shield comes before any wait.
    engine::Routine StartTimeBuff(float delay);
    // skillBuffObject at scale 0.2 under the target for 3 s, then ShieldTime(SD, 5).
    void BarriorTarget(engine::GameObject* target);
};

}  // namespace legion
