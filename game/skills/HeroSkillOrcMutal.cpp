// HeroSkillOrcMutal: the acid splash of critical hits.
#include "game/skills/HeroSkillOrcMutal.h"

#include "game/battle/AttackInfo.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillOrcMutal);

using M = SkillMechanics;

namespace {
constexpr engine::Vec3 kFlashAt{0, 1, 0};
constexpr float kFlashScale = 1.5f;
// The flash hangs under the struck unit; it goes after this long (or with the unit).
constexpr float kFlashLife = 2;
}  // namespace

void HeroSkillOrcMutal::GenHitEffect(AttackInfo& info) {
    if (!M::InPlay() || !(info.critical > 1)) return;
    engine::GameObject* struck = info.tgtUnit.get();
    if (!engine::IsAlive(struck)) return;
    M::Play(skillSound);
    M::SpawnChild(skillBuffObject, struck->transform(), kFlashAt, kFlashScale, kFlashLife);
    for (HeroStateControl* v : M::EnemiesAround(*this, struck, false))
        M::MagicHit(*this, v, GetSkillDamage());
}

}  // namespace legion
