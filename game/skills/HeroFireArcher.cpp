// HeroFireArcher: the burning inner ring.
#include "game/skills/HeroFireArcher.h"

#include "game/battle/AttackInfo.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Spreads a basic hit in play over the struck unit's inner ring, the false passed to
// EnemiesAround, as magic damage computed afresh for each victim.
LEGION_REGISTER_SKILL(HeroFireArcher);

using M = SkillMechanics;

void HeroFireArcher::GenHitEffect(AttackInfo& info) {
    if (!M::InPlay()) return;
    engine::GameObject* struck = info.tgtUnit.get();
    for (HeroStateControl* v : M::EnemiesAround(*this, struck, false))
        M::MagicHit(*this, v, GetSkillDamage());
}

}  // namespace legion
