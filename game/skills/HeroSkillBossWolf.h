// HeroSkillBossWolf: the dire wolf's skill: every T, while it fights a unit in reach, it strikes the ground
// around its prey for SD.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillBossWolf : public HeroSkill {
  public:
    bool isSkill = false;

    // Starts the cast loop (no window) with T read once: melee check, "WolfSkill2", lock 3 s.
    void ActiveBuff() override;
    // The hit event: SD physical to every walking enemy of its target's outer ring (nothing without a
    // unit target; the cast is spent all the same).
    void SkillHit() override;

    bool IsUseSkill() const;
    engine::Routine StartTimeBuff(float delay);
};

}  // namespace legion
