// HeroSkillOrcWarlock: the cast loop, the thunder and its recast.
#include "game/skills/HeroSkillOrcWarlock.h"

#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Casts thunder on one target and a stunning blast around it. The loop from StartTimeBuff aims,
// then casts; the hit event reaches SkillHit, which strikes whatever targetEnemy holds by then
// through TunderTarget and may aim and cast again.
LEGION_REGISTER_SKILL(HeroSkillOrcWarlock);

using engine::Vec3;
using M = SkillMechanics;

void HeroSkillOrcWarlock::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

void HeroSkillOrcWarlock::Aim() {
    targetEnemy = M::CombatTargetOrFarthest(*this);
}

void HeroSkillOrcWarlock::Cast() {
    M::StopAttack(*this);
    M::SpawnCopy(M::Entry(popupEffect, 0), transform(), Vec3{0, 0.1f, 0}, 0.2f, 1);
    UseSkill("WarlockSkill", 2);
}

engine::Routine HeroSkillOrcWarlock::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.8f, 1.2f);
    loop.failWait = 2;
    loop.castAfterFailWait = true;
    loop.begin = [this] {
        count = 0;
        isAgain = false;
        isSkill = true;
        Aim();
    };
    loop.ready = [this] { return targetEnemy.get() != nullptr; };
    loop.cast = [this] { Cast(); };
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillOrcWarlock::SkillHit() {
    count += 1;
    engine::GameObject* target = targetEnemy.get();
    // A cast without a target, or one aimed at a castle, ends here: no thunder and no recast roll.
    if (!target || M::IsCastle(target)) return;
    M::TurnToward(*this, target);
    TunderTarget(target);
    isSkill = false;
    if (!M::RollRecast(*this)) return;
    count = 0;
    isSkill = true;
    // Aims anew, since the thunder may have killed the old target. Unlike the loop, a recast
    // without a target is dropped.
    Aim();
    if (targetEnemy) Cast();
}

void HeroSkillOrcWarlock::TunderTarget(engine::GameObject* target) {
    M::Play(skillSound);
    // The thunder's own effect ends itself.
    M::SpawnCopy(M::Entry(popupEffect, 1), target->transform(), Vec3{}, 3, 0);
    M::SpawnAt(skillHitEffect, target->transform()->position(), 1.5f, 2);
    // This hit needs no cell, but the stun comes only from the ring pass below. With SD 100 the
    // target takes 100 here and 100 again there, its neighbours 100 each.
    M::MagicHit(*this, target->GetComponent<HeroStateControl>(), GetSkillDamage());
    GridSlot* cell = M::CellOf(target);
    if (!cell) return;
    M::RingFilter around = M::Enemies(*this);
    // Limits the blast to units that move like the target: thunder on a walker leaves flyers
    // alone.
    around.pickBy = M::MoveTypeOf(target);
    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray, around)) {
        M::MagicHit(*this, v, GetSkillDamage());
        M::StunWith(v, skillBuffObject, 2);
    }
}

}  // namespace legion
