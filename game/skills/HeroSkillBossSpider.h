// HeroSkillBossSpider: the brood spider's skill: it bursts when a hit kills it, SD magic damage to the
// enemies around it.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillBossSpider : public HeroSkill {
  public:
    // The burst on the outer ring of its own cell (ground units of its own move type), then true. A
    // death by true damage or an absorbed lethal hit calls no Died and fires no burst.
    bool Died() override;
};

}  // namespace legion
