// HeroCata: the boulder's splash.
#include "game/skills/HeroCata.h"

#include "game/battle/AttackInfo.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Spreads a basic hit in play over the struck unit's outer ring, the true passed to EnemiesAround;
// the damage is computed afresh for each victim.
LEGION_REGISTER_SKILL(HeroCata);

using M = SkillMechanics;

void HeroCata::GenHitEffect(AttackInfo& info) {
    if (!M::InPlay()) return;
    engine::GameObject* struck = info.tgtUnit.get();
    for (HeroStateControl* v : M::EnemiesAround(*this, struck, true))
        M::PhysicalHit(*this, v, GetSkillDamage());
}

}  // namespace legion
