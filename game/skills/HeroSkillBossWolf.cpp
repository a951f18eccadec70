// HeroSkillBossWolf: the ground strike.
#include "game/skills/HeroSkillBossWolf.h"

#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Strikes the ground around the current target at intervals. ActiveBuff starts the loop,
// IsUseSkill gates each cast, and the hit event of "WolfSkill2" brings control to SkillHit. The
// target is read again at that event, so the blow lands around whatever the unit is fighting then,
// not around the one it faced when the cast began.
LEGION_REGISTER_SKILL(HeroSkillBossWolf);

using M = SkillMechanics;

namespace {
constexpr float kFlashLife = 1;
constexpr float kVictimLife = 2;
}  // namespace

void HeroSkillBossWolf::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillBossWolf::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillBossWolf::StartTimeBuff(float delay) {
    // A plain CastLoop is used here in place of M::Window, so no share of the skill time is given
    // for the cast.
    M::CastLoop loop;
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.trigger = "WolfSkill2";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillBossWolf::SkillHit() {
    HeroStateControl* self = heroStateControl.get();
    engine::GameObject* target = self ? self->target.get() : nullptr;
    if (!engine::IsAlive(target) || M::IsCastle(target)) return;
    M::Play(skillSound);
    // The area is centred on the prey's cell, not on the wolf's, so enemies behind the prey can be
    // reached too.
    GridSlot* cell = M::CellOf(target);
    if (!cell) return;
    M::SpawnAt(skillHitEffect, cell->pos, 1, kFlashLife);
    // The target is not put in f.skip, so it can be hit as part of the ring, and there is no
    // separate blow for it.
    M::RingFilter f = M::Enemies(*this);
    f.skipFlying = true;
    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, f)) {
        M::PhysicalHit(*this, v, GetSkillDamage());
        M::SpawnAt(skillBuffObject, cell->pos, 1, kVictimLife);
    }
    isSkill = false;
}

}  // namespace legion
