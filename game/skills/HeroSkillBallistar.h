// HeroSkillBallistar: the ballista's skill: every T a 3 s burst of +10 attack speed whose hits stun 0.5 s.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillBallistar : public HeroSkill {
  public:
    float lastTime = 0;  // game time the last burst began (first, the battle start)
    bool isSkillActive = false;
    bool isSkillUsing = false;  // a burst runs

    // lastTime = now, then the base reset.
    void InitSkill() override;
    // Starts the burst check with T read once.
    void ActiveBuff() override;
    // In play, while a burst runs: the struck unit is stunned 0.5 s with the skill's look.
    void GenHitEffect(AttackInfo& info) override;

    // A first wait in [0.3 T, 0.5 T], then every 1 s: a burst when more than T has passed since the
    // last one began.
    engine::Routine ActiveSkill(float time);
    // One burst: +10 attack speed for `time` seconds. Overlapping bursts each take back their own
    // bonus; isSkillUsing holds while any of them runs.
    engine::Routine AttackSpeedBuff(float time);

  private:
    int bursts_ = 0;  // bursts running
};

}  // namespace legion
