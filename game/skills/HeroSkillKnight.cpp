// HeroSkillKnight: the charge loop, the charge and its impact.
#include "game/skills/HeroSkillKnight.h"

#include "engine/core/Time.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/MathManager.h"
#include "game/battle/TargetFinder.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// ActiveSkill polls at a fixed pace and calls StartSkill, which picks a victim and a free cell
// beside it, starts the ride and launches two routines next to it: StunAfterTime for the impact
// and GenEffectSkill for the dust. isUsed and prevTime form the cooldown and change only once a
// charge has really begun. The impact is tied to the ride by time alone, as both are given the
// same t.
LEGION_REGISTER_SKILL(HeroSkillKnight);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kChargeRange = 10;
constexpr float kChargeTimePerUnit = 0.06f;
constexpr float kPush = 3;
constexpr float kSpeedShare = 0.25f;
}  // namespace

void HeroSkillKnight::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Template("walkEffect", walkEffect);
}

void HeroSkillKnight::InitSkill() {
    HeroSkill::InitSkill();
    prevTime = engine::Time::time();
    oldTarget = nullptr;
}

void HeroSkillKnight::ActiveBuff() {
    StartCoroutine(ActiveSkill(1));
}

engine::Routine HeroSkillKnight::ActiveSkill(float time) {
    // With T = 10 the first charge is tried after 1 to 2 s.
    co_await engine::Wait(M::DrawWindow(GetSkillTime(), 0.1f, 0.2f));
    while (true) {
        if (!isUsed) {
            StartSkill();
        } else if (engine::Time::time() - prevTime > GetSkillTime()) {
            // The flag is cleared before the attempt, so if StartSkill finds no victim or no free
            // cell the next pass tries again at once instead of waiting another T.
            isUsed = false;
            StartSkill();
        }
        co_await engine::Wait(time);
    }
}

void HeroSkillKnight::StartSkill() {
    HeroStateControl* st = heroStateControl.get();
    if (!st || st->isDying) return;
    // The knight charges also when it is already fighting.
    engine::GameObject* found =
        M::Search(*this, DetectInfo(kChargeRange, true, true, false, true, false, FINDFIRST::GROUND));
    GridSlot* around = M::CellOf(found);
    if (!around) return;
    Vec3 here = transform()->position();
    // The knight lands on the free cell next to the victim that is nearest to itself; if that
    // whole ring is taken, the charge is dropped and no cooldown is spent.
    GridSlot* landing = M::NearestFreeCell(around->nearGridArray, here);
    if (!landing) return;
    st->target = found;
    // The ride's duration grows with distance: 5 units take 0.3 s and 10 units take 0.6 s.
    float t = kChargeTimePerUnit * MathManager::Distance2D(here, landing->pos);
    M::Play(skillSound);
    st->Transport(landing, 0, t, engine::Ease::InQuart);
    StartCoroutine(StunAfterTime(t, found));
    StartCoroutine(GenEffectSkill());
    isUsed = true;
    prevTime = engine::Time::time();
    oldTarget = found;
    M::SetKnightBuff(*this);
}

engine::Routine HeroSkillKnight::StunAfterTime(float time, engine::Ref<engine::GameObject> victim) {
    co_await engine::Wait(time);
    HeroStateControl* st = heroStateControl.get();
    // A knight that died on the way deals no impact, although the ride had already started.
    if (!st || st->isDying) co_return;
    st->target = victim;
    // A victim gone or dying while the knight rode takes nothing; one carried by another effect neither.
    HeroStateControl* v = M::LivingUnit(victim.get());
    if (!v || v->isTransporting) co_return;
    M::StunWith(v, skillBuffObject, 2);
    M::KnockBack(*this, v, kPush);
    float moveSpeed = heroAbillity ? heroAbillity->moveSpeed : 0.0f;
    // A speed of 4 deals exactly SD, and SD 50 at speed 6 deals 75. Without a heroAbillity the
    // speed counts as 0, so the stun and push still happen but the hit is worth nothing.
    M::PhysicalHit(*this, v, GetSkillDamage() * (moveSpeed * kSpeedShare));
    st->target = victim;
    M::Play(skillSound2);
}

engine::Routine HeroSkillKnight::GenEffectSkill() {
    for (int i = 0; i < 5; ++i) {
        if (walkEffect) {
            Vec3 p = transform()->position();
            M::SpawnAt(walkEffect, Vec3{p.x, 0.1f, p.z}, 1, 1);
        }
        // There is no wait after the fifth puff; the trail spans 0.4 s whatever the length of the
        // ride.
        if (i < 4) co_await engine::Wait(0.1f);
    }
}

}  // namespace legion
