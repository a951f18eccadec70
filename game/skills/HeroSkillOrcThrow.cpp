// HeroSkillOrcThrow: the distance bonus of the skill throw.
#include "game/skills/HeroSkillOrcThrow.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/MathManager.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Raises the damage of a skill throw by the distance to its target.
LEGION_REGISTER_SKILL(HeroSkillOrcThrow);

void HeroSkillOrcThrow::AddtionalAttackInfoSkilled(AttackInfo& aInfo) {
    engine::GameObject* target = aInfo.tgtUnit.get();
    if (!target) return;
    float d = MathManager::Distance2D(transform()->position(), target->transform()->position());
    // Added to the damage already in the record: with SD 100 it is 70 at d = 0 and 170 at d = 15.
    aInfo.damage += (d / 15 + 0.7f) * GetSkillDamage();
}

}  // namespace legion
