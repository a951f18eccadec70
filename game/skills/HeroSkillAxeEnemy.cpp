// HeroSkillAxeEnemy: the splash.
#include "game/skills/HeroSkillAxeEnemy.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Passes a tenth of a landed hit's physical damage on to the enemies in the outer ring of the
// struck unit's cell; a target without a cell causes no splash.
LEGION_REGISTER_SKILL(HeroSkillAxeEnemy);

using M = SkillMechanics;

void HeroSkillAxeEnemy::GenHitEffect(AttackInfo& target) {
    if (!M::InPlay()) return;
    GridSlot* cell = M::CellOf(target.tgtUnit.get());
    if (!cell) return;
    // A record with 80 physical damage sends 8 to each victim.
    float splash = 0.1f * target.damage;
    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, M::Enemies(*this)))
        M::PhysicalHit(*this, v, splash);
}

}  // namespace legion
