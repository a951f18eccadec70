// HeroSkillUndeadSkull: a skill class without behaviour of its own: basic attacks and, when the template sets
// skillShootObject, the base's automatic skill shot.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillUndeadSkull : public HeroSkill {};

}  // namespace legion
