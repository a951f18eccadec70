// HeroSkillUndeadSkull: registration of the class.
#include "game/skills/HeroSkillUndeadSkull.h"

#include "game/skills/SkillRegistry.h"

LEGION_REGISTER_SKILL(HeroSkillUndeadSkull);
