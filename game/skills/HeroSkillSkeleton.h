// HeroSkillSkeleton: the summoned skeletons' skill: every 1 s they lose a share of their maximum health as
// true damage, so that they crumble away.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillSkeleton : public HeroSkill {
  public:
    bool isPlayer = false;  // the side, stored when the body first becomes active

    void Start() override;
    // Starts the withering: the first tick 1 s after.
    void ActiveBuff() override;

    // Every `delay` seconds: 5 % of maxHP, or, while node 2 of the Undead castle tree has a level for
    // the side, that node's value in percent, through GetDamageConst (no death hook, no last stand).
    engine::Routine StartTimeBuff(float delay);
    // The share of maxHP one tick takes for a side.
    static float Share(bool isPlayer);
};

}  // namespace legion
