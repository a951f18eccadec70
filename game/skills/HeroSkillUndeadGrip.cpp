// HeroSkillUndeadGrip: the meat hook.
#include "game/skills/HeroSkillUndeadGrip.h"

#include "engine/core/Time.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/MathManager.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillUndeadGrip);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kReach = 20;
constexpr float kSeizeStun = 3;
constexpr Vec3 kSphereAt{0, 1, 0};
constexpr float kLift = 1.4f;
constexpr float kLiftHeight = 5;
constexpr float kFlightHeight = 0.1f;  // per unit of distance
constexpr float kFlightTime = 0.025f;  // per unit of distance
constexpr Vec3 kBlastRaise{0, 1, 0};
constexpr float kBlastScale = 3;
constexpr float kBlastLife = 2;
constexpr float kLandStun = 2;
constexpr float kPush = 3;
constexpr float kPushTime = 0.05f;
}  // namespace

void HeroSkillUndeadGrip::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Template("skillSphere", skillSphere);
}

void HeroSkillUndeadGrip::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillUndeadGrip::IsUseSkill() const {
    return M::MeleeCheckNoDistance(*this);
}

engine::Routine HeroSkillUndeadGrip::StartTimeBuff(float delay) {
    M::CastLoop loop;
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.trigger = "UndeadKnightSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillUndeadGrip::SkillHit() {
    // 1. The unit it fights.
    HeroStateControl* self = heroStateControl.get();
    engine::GameObject* seized = self ? self->target.get() : nullptr;
    auto* grabbed =
        engine::IsAlive(seized) && !M::IsCastle(seized) ? seized->GetComponent<HeroStateControl>() : nullptr;
    if (!grabbed) return;
    // 2-3. The landing zone beside the farthest enemy within 20; with its outer ring full, the seized
    // unit's own cell.
    engine::GameObject* far =
        M::Search(*this, DetectInfo(kReach, true, true, false, true, false, FINDFIRST::GROUND));
    GridSlot* around = M::CellOf(far);
    if (!around) return;
    GridSlot* landing = M::NearestFreeCell(around->nearGridArray2, transform()->position());
    if (!landing) landing = M::CellOf(seized);
    if (!landing) return;
    // 4-5. The grab: both lose their targets; the seized unit is stunned with the grab's look.
    M::Play(skillSound);
    grabbed->target = nullptr;
    self->target = nullptr;
    if (HeroBuffAbillity* buff = grabbed->heroBuffAbillity.get()) {
        buff->stunEffect = skillSphere;
        buff->stunEffectPos = kSphereAt;
        buff->stunEffectPosCustom = true;
        grabbed->Stun(kSeizeStun);
        buff->stunEffectPosCustom = false;
    } else {
        grabbed->Stun(kSeizeStun);
    }
    // 6-7. Lifted above its own cell, then hurled.
    if (GridSlot* own = M::CellOf(seized))
        grabbed->AirInPosition(own, kLift, engine::Ease::Linear, kLiftHeight);
    StartCoroutine(StunAfterTime(kLift, seized, landing));
    isUsed = true;
    prevTime = engine::Time::time();
}

engine::Routine HeroSkillUndeadGrip::StunAfterTime(float time, engine::Ref<engine::GameObject> targetEnemy,
                                                   engine::Ref<GridSlot> moveTarget) {
    co_await engine::Wait(time);
    GridSlot* landing = moveTarget.get();
    if (!landing) {
        isSkill = false;
        co_return;
    }
    // 2-3. The flight; the seized unit takes the landing cell at once.
    if (auto* flown = targetEnemy ? targetEnemy->GetComponent<HeroStateControl>() : nullptr) {
        float a = MathManager::Distance2D(targetEnemy->transform()->position(), landing->pos);
        flown->Transport(landing, kFlightHeight * a, kFlightTime * a, engine::Ease::Linear);
        co_await engine::Wait(kFlightTime * a);
    }
    // 4. The landing.
    if (skillHitEffect) {
        M::SpawnAt(skillHitEffect, landing->pos + kBlastRaise, kBlastScale, kBlastLife);
        M::Play(skillSound2);
    }
    // 5. Every walking enemy of the landing cell's outer ring, the seized unit included. They are
    // taken before anyone is pushed, so a unit pushed onto a later cell of the ring is struck once.
    M::RingFilter f = M::Enemies(*this);
    f.skipFlying = true;
    for (HeroStateControl* victim : M::EnemiesInRing(landing->nearGridArray2, f)) {
        M::MagicHit(*this, victim, GetSkillDamage());
        M::StunWith(victim, skillBuffObject, kLandStun);
        M::KnockBack(*this, victim, M::CellOf(victim->gameObject()), kPush, kPushTime);
    }
    isSkill = false;
}

}  // namespace legion
