// HeroOrcMutal: registration of the class.
#include "game/skills/HeroOrcMutal.h"

#include "game/skills/SkillRegistry.h"

LEGION_REGISTER_SKILL(HeroOrcMutal);
