// HeroSkillHealEnemy: the enemy healers' skill, the druid's healer loop on enemy kinds.
#pragma once

#include "game/skills/HeroSkillElfPriest.h"

namespace legion {

// Behaves exactly as HeroSkillElfPriest: every T a heal of SD on the most wounded ally.
class HeroSkillHealEnemy : public HeroSkillElfPriest {};

}  // namespace legion
