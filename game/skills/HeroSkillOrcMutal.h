// HeroSkillOrcMutal: the wyvern rider's skill: every critical hit deals SD magic damage to the enemies of
// the struck unit's inner ring, the struck unit included.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillOrcMutal : public HeroSkill {
  public:
    // In play, for a record whose critical factor is above 1: the sound, the acid flash on the struck
    // unit and the ring hit.
    void GenHitEffect(AttackInfo& info) override;
};

}  // namespace legion
