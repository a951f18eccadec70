// HeroSkillUndeadSkull: registration of the class.
#include "game/skills/HeroSkillUndeadSkull.h"

#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillUndeadSkull);

}  // namespace legion
