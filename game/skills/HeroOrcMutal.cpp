// HeroOrcMutal: registration of the class.
#include "game/skills/HeroOrcMutal.h"

#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroOrcMutal);

}  // namespace legion
