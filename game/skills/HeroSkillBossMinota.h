// HeroSkillBossMinota: the minotaur's skill: every basic hit cleaves the enemies beside its target, and
// every T a cast regenerates SD over 2.8 s.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillBossMinota : public HeroSkill {
  public:
    bool isSkill = false;

    // Starts the cast loop: window [0.5, 0.7] of T, no readiness check, "BossSkill", lock 4 s.
    void ActiveBuff() override;
    // The hit event of "BossSkill": sound, flash and the regeneration of SD (read now).
    void SkillHit() override;
    // In play, after a basic hit on a unit: the record's physical damage (as the target took it) to
    // every enemy beside it on its inner ring with the target's move type, the target itself not again.
    void GenHitEffect(AttackInfo& target) override;

    engine::Routine StartTimeBuff(float delay);
    // 15 heals of dmg / 15, 0.2 s apart from now on (0 to 2.8 s); delay is not used.
    engine::Routine Drain(float delay, float dmg);
};

}  // namespace legion
