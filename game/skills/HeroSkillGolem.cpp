// HeroSkillGolem: the cast and the slam.
#include "game/skills/HeroSkillGolem.h"

#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Slams the ground around the current melee target on a timer. ActiveBuff starts the loop, whose
// cast shows an effect at the caster, and the animation's hit event calls SkillHit for the damage,
// stun and knock-back. The target is not stored by this class: SkillHit reads it from
// heroStateControl at the moment of the hit, so it may differ from the one present at the cast.
LEGION_REGISTER_SKILL(HeroSkillGolem);

using engine::Vec3;
using M = SkillMechanics;

void HeroSkillGolem::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillGolem::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillGolem::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillGolem::StartTimeBuff(float delay) {
    // No window: the first pass runs at the battle start, before there is a target.
    M::CastLoop loop;
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] { M::SpawnChild(skillShootObject, M::PointOr(skillTrans, *this), Vec3{}, 0.3f, 2); };
    loop.trigger = "GolemSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillGolem::SkillHit() {
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    if (!target || M::IsCastle(target)) return;
    isSkill = false;
    M::Play(skillSound);
    // The area is centred on the target's cell, not the caster's. A target without a cell ends the
    // slam here, after the sound has played.
    GridSlot* cell = M::CellOf(target);
    if (!cell) return;
    const auto* v = target->GetComponent<HeroStateControl>();
    // isTransporting holds back only the impact effect; the ring below is still hit.
    if (v && !v->isTransporting) M::SpawnAt(skillHitEffect, cell->pos, 1, 2);
    M::RingFilter ground = M::Enemies(*this);
    // Flyers over these cells are left out, so they are neither damaged, stunned nor pushed.
    ground.skipFlying = true;
    for (HeroStateControl* u : M::EnemiesInRing(cell->nearGridArray, ground)) {
        M::PhysicalHit(*this, u, GetSkillDamage());
        M::StunWith(u, skillBuffObject, 2);
        M::KnockBack(*this, u, 5);
    }
}

}  // namespace legion
