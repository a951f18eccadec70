// HeroSkillScorpion: the sand scorpion's skill: every T a cast hardens its shell for 5 s, cancelling the
// physical part of every hit.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillScorpion : public HeroSkill {
  public:
    bool isShield = false;  // the shell is up
    bool isSkill = false;

    void InitSkill() override;
    // Starts the cast loop: window [0.3, 0.8] of T, no readiness check, "BossSkill", lock 4 s.
    void ActiveBuff() override;
    // The hit event: sound, flash and a 5 s shell.
    void SkillHit() override;
    // While the shell is up: damage = 0 (magic and fixed magic pass).
    void ReduceDamage(AttackInfo& dmg) override;

    engine::Routine StartTimeBuff(float delay);
    // One shell for `time` seconds. Overlapping shells keep it up until the last of them ends.
    engine::Routine ActiveShield(engine::Ref<engine::GameObject> target, float time);

  private:
    int shells_ = 0;  // shells running
};

}  // namespace legion
