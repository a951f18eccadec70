// HeroSkillOgerCheap: the berserker's skill: every swing adds a damage stack (up to 20) and may start a
// 5 s frenzy of sure criticals and quadruple attack rate (T after the last one ended).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillOgerCheap : public HeroSkill {
  public:
    static constexpr int kMaxStack = 20;

    float lastTime = 0;  // game time the last frenzy ended
    bool isWing = false;
    int addDamageStack = 0;  // 0 to 20, kept for the whole battle

    // {0} = T.
    std::string GetDesc() override;
    // The base reset, stacks to 0, then lastTime = now - r (r uniform in [0, T]).
    void InitSkill() override;
    void ActiveBuff() override {}
    // One more stack (at most 20), then the frenzy when none runs and T < now - lastTime.
    void AfterAttack() override;
    // Every basic hit: damage = damage + damage x (1 + k x stacks), k = 0.1 in the frenzy and 0.05
    // outside, so even 0 stacks deal double.
    void AddtionalAttackInfo(AttackInfo& aInfo) override;

    // The frenzy on the unit itself for `time` seconds: critical chance +100 and the critical
    // multiplier raised by the chance it had (through tempCriticalDamage), attack speed +3.
    engine::Routine AttackSpeedBuff(engine::Ref<engine::GameObject> target, float time);
};

}  // namespace legion
