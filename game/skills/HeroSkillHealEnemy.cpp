// HeroSkillHealEnemy: registration of the enemy healers' class.
#include "game/skills/HeroSkillHealEnemy.h"

#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillHealEnemy);

}  // namespace legion
