// HeroSkillRaid0: the ground shatter.
#include "game/skills/HeroSkillRaid0.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HitPath.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillRaid0);

using M = SkillMechanics;

namespace {
constexpr float kArmour = 0.5f;
constexpr float kTrueShare = 0.15f;
constexpr float kStun = 1;
constexpr float kPush = 5;
constexpr float kFlashLife = 2;
}  // namespace

void HeroSkillRaid0::ReduceDamage(AttackInfo& dmg) {
    dmg.damage *= kArmour;
}

void HeroSkillRaid0::GenHitEffect(AttackInfo& /*target*/) {
    HeroStateControl* self = heroStateControl.get();
    engine::GameObject* current = self ? self->target.get() : nullptr;
    if (!M::InPlay() || !engine::IsAlive(current) || !IsUnitLayer(current->layer)) return;
    // 1. The sound and the crack under the target.
    M::Play(skillSound);
    GridSlot* cell = M::CellOf(current);
    if (!cell) return;
    const auto* targetState = current->GetComponent<HeroStateControl>();
    if (targetState && !targetState->isTransporting) M::SpawnAt(skillHitEffect, cell->pos, 1, kFlashLife);
    // 2. Every walking enemy of the outer ring, in ring order; taken before anyone is pushed, so a unit
    // pushed onto a later cell of the ring is struck once.
    M::RingFilter f = M::Enemies(*this);
    f.skipFlying = true;
    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, f)) {
        M::PhysicalHit(*this, v, GetSkillDamage());
        M::SetStunVisual(v, skillBuffObject);
        if (const HeroAbillity* a = v->heroAbillity.get()) v->GetDamageConst(kTrueShare * a->curHP);
        M::StunWith(v, skillBuffObject, kStun);
        M::KnockBack(*this, v, M::CellOf(v->gameObject()), kPush);
    }
}

}  // namespace legion
