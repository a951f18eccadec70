// HeroHumanArcher: the charged fifth shot.
#include "game/skills/HeroHumanArcher.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Counts outgoing hit records and charges one in five. The charge travels in the record as
// isActiveSkill, so GenHitEffect recognises it on arrival even though the counter has already
// restarted.
LEGION_REGISTER_SKILL(HeroHumanArcher);

using M = SkillMechanics;

namespace {
constexpr int kCharge = 5;
constexpr float kFreeze = 1.5f;
constexpr engine::Vec3 kFlashAt{0, 1.5f, 0};
}  // namespace

void HeroHumanArcher::InitSkill() {
    perActiveStack = 0;
    HeroSkill::InitSkill();
}

void HeroHumanArcher::AddtionalAttackInfo(AttackInfo& aInfo) {
    engine::GameObject* target = aInfo.tgtUnit.get();
    if (!target) return;
    // Records one to four leave here with the counter at 1 to 4; the fifth reaches 5, is marked
    // and restarts the count.
    if (++perActiveStack < kCharge) return;
    aInfo.isActiveSkill = true;
    perActiveStack = 0;
    // A target without a stat block still uses up the charge but gains no damage.
    if (target->GetComponent<HeroAbillity>()) aInfo.magicDamage += GetSkillDamage();
}

void HeroHumanArcher::GenHitEffect(AttackInfo& info) {
    if (!M::InPlay() || !info.isActiveSkill) return;
    engine::GameObject* target = info.tgtUnit.get();
    auto* victim = target ? target->GetComponent<HeroStateControl>() : nullptr;
    if (!victim) return;
    M::Play(skillSound);
    M::FreezeWith(victim, skillBuffObject, kFreeze);
    M::SpawnChild(skillHitEffect, target->transform(), kFlashAt, 1, 1);
}

}  // namespace legion
