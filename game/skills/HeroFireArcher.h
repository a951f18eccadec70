// HeroFireArcher: the flame archer's skill: every hit on a unit deals SD magic damage to the enemies of the
// struck unit's inner ring, the struck unit included.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroFireArcher : public HeroSkill {
  public:
    // In play; the ring's air occupants when the struck unit does not walk, else its ground ones.
    void GenHitEffect(AttackInfo& info) override;
};

}  // namespace legion
