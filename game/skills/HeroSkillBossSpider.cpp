// HeroSkillBossSpider: the death burst.
#include "game/skills/HeroSkillBossSpider.h"

#include "game/battle/GridSlot.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Deals an area burst of magic damage at the moment of death. It has no cast loop and keeps no
// state: Died does all the work in one call, from the sound and effect to the hits on the ring
// around its own cell.
LEGION_REGISTER_SKILL(HeroSkillBossSpider);

using M = SkillMechanics;

namespace {
constexpr engine::Vec3 kBurstAt{0, 0.1f, 0};
constexpr float kBurstScale = 2.3f;
constexpr float kBurstLife = 2;
}  // namespace

bool HeroSkillBossSpider::Died() {
    M::Play(skillSound);
    M::SpawnChild(skillHitEffect, transform(), kBurstAt, kBurstScale, kBurstLife);
    // Without a cell there is no ring to search, so the sound and effect still play but nobody is
    // hit.
    if (GridSlot* cell = M::CellOf(gameObject())) {
        M::RingFilter f = M::Enemies(*this);
        f.onlyType = M::MoveTypeOf(gameObject());
        for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, f))
            M::MagicHit(*this, v, GetSkillDamage());
    }
    return true;
}

}  // namespace legion
