// HeroCata: the catapult's skill: every hit on a unit deals SD physical damage to the enemies of the struck
// unit's outer ring, the struck unit included.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroCata : public HeroSkill {
  public:
    // In play; the ring's air occupants when the struck unit does not walk, else its ground ones.
    void GenHitEffect(AttackInfo& info) override;
};

}  // namespace legion
