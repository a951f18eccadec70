// HeroHumanArcher: the longbowman's skill: every 5th basic hit record carries SD magic damage and freezes
// the struck unit 1.5 s.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroHumanArcher : public HeroSkill {
  public:
    int perActiveStack = 0;  // basic hit records since the last charged one
    float perDmg = 0;        // not used

    void InitSkill() override;
    // Counts every record with a target (castle blocks too); the 5th is marked (isActiveSkill) and,
    // at a unit, gains SD magic damage.
    void AddtionalAttackInfo(AttackInfo& aInfo) override;
    // In play, for a marked record at a unit: the sound, the freeze with the skill's look, a hit flash.
    void GenHitEffect(AttackInfo& info) override;
};

}  // namespace legion
