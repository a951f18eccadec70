// HeroSkillFireMage: the class of the flame adept.
#include "game/skills/HeroSkillFireMage.h"

#include "game/battle/HeroAbillity.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillFireMage);

void HeroSkillFireMage::AttackPercent() {
    // It only looks the stat block up; nothing in the game calls it.
    if (!heroAbillity) heroAbillity = GetComponent<HeroAbillity>();
}

}  // namespace legion
