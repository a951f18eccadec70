// HeroSkillFireMage: the flame adept's skill: no behaviour of its own; the kind fights with basic
// attacks and, when its template sets skillShootObject, the base's automatic skill shot.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillFireMage : public HeroSkill {
  public:
    // Called by nothing.
    void AttackPercent() override;
};

}  // namespace legion
