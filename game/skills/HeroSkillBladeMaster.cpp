// HeroSkillBladeMaster: the cast and the sure-critical cleave.
#include "game/skills/HeroSkillBladeMaster.h"

#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Runs a timed melee cast whose hit event lands one cleave with a boosted critical chance.
// ActiveBuff starts the loop with the skill time, and the loop asks IsUseSkill before it fires
// "BladeSkill". The clip's hit event then reaches SkillHit, which raises the shared critical
// stats, strikes the target and the ring around the caster, and lowers the stats again. The raise
// and the lowering must stay paired, because the stats belong to the unit and also serve its other
// hits.
LEGION_REGISTER_SKILL(HeroSkillBladeMaster);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kSure = 100;  // critical chance added for the hit: every roll succeeds
}

void HeroSkillBladeMaster::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillBladeMaster::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillBladeMaster::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillBladeMaster::StartTimeBuff(float delay) {
    // The window is a share of the skill time: with 10 s it spans 4 to 6 s.
    M::CastLoop loop = M::Window(0.4f, 0.6f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] { M::SpawnChild(skillShootObject, transform(), Vec3{0, 1, 0}, 2, 0.5f); };
    loop.trigger = "BladeSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillBladeMaster::SkillHit() {
    HeroStateControl* st = heroStateControl.get();
    HeroAbillity* abil = heroAbillity.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    // This exit has to come before the stats are touched, since a return between the raise and the
    // lowering would leave the bonus on the unit.
    if (!target || M::IsCastle(target) || !abil) return;
    isSkill = false;
    M::Play(skillSound);
    M::SpawnChild(skillHitEffect, transform(), Vec3{0, 1, 0}, 1.5f, 2);
    // Sure critical for this hit: the critical damage grows by the chance in percent points.
    abil->tempCriticalDamage += abil->GetCritical();
    abil->critical += kSure;
    float sd = GetSkillDamage();
    // The target takes double and is skipped in the ring below: with a skill damage of 40 it takes
    // 80 and each neighbour 40, before criticals.
    M::PhysicalHit(*this, target->GetComponent<HeroStateControl>(), 2 * sd);
    M::SpawnAt(skillBuffObject, M::Midpoint(target, skillTrans.get(), *this), 1, 2);
    if (GridSlot* cell = M::CellOf(gameObject())) {
        M::RingFilter around = M::Enemies(*this);
        // The ring is centred on the caster's own cell, and its move type, not the target's,
        // decides who is hit.
        around.onlyType = M::MoveTypeOf(gameObject());
        around.skip = target;
        for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, around)) {
            M::PhysicalHit(*this, v, GetSkillDamage());
            if (skillHitEffect)
                M::SpawnAt(skillBuffObject, M::Midpoint(v->gameObject(), skillTrans.get(), *this), 1, 2);
        }
    }
    // The chance goes down first, so GetCritical() is read without kSure, just as it was when the
    // bonus was added. Swapping these two lines could take away more critical damage than was
    // given.
    abil->critical -= kSure;
    abil->tempCriticalDamage -= abil->GetCritical();
}

}  // namespace legion
