// HeroSkillUndeadSlayer: leaps, the drain and the hold.
#include "game/skills/HeroSkillUndeadSlayer.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/TargetFinder.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Leaps to a far enemy at the start, tries again every second while no living target holds it, and
// runs a separate cast loop whose animation leads to SkillHit. SkillHit drains the fought unit,
// stuns it and lifts it; StunAfterTime then drops it back and gives the caster a new target. The
// leaps and the hit share isUsed and prevTime, so a cast also holds back the next leap.
LEGION_REGISTER_SKILL(HeroSkillUndeadSlayer);

using engine::Vec3;
using M = SkillMechanics;

namespace {
// Ten ticks have nine gaps between them, so the drain lasts 1.8 s, within the 2 s stun. An amount
// of 100 heals 10 and deals 10 per tick.
constexpr int kTicks = 10;
constexpr float kTickGap = 0.2f;
}  // namespace

void HeroSkillUndeadSlayer::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Template("skillSphere", skillSphere);
}

void HeroSkillUndeadSlayer::StartMove() {
    JumpToTarget(true);
}

void HeroSkillUndeadSlayer::ActiveBuff() {
    StartCoroutine(ActiveSkill(1));
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

void HeroSkillUndeadSlayer::AfterHit(engine::GameObject* /*target*/, bool /*isDie*/) {}

bool HeroSkillUndeadSlayer::JumpToTarget(bool isfar) {
    return M::JumpToTarget(*this, isfar, isUsed);
}

engine::Routine HeroSkillUndeadSlayer::ActiveSkill(float time) {
    return M::ReLeapLoop(*this, isUsed, time);
}

bool HeroSkillUndeadSlayer::IsUseSkill() const {
    return M::MeleeCheckNoDistance(*this);
}

engine::Routine HeroSkillUndeadSlayer::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.5f, 0.7f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.trigger = "VampireKnightSkill";
    loop.lock = 4;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillUndeadSlayer::SkillHit() {
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    if (!target || M::IsCastle(target)) return;
    auto* v = target->GetComponent<HeroStateControl>();
    if (!v) return;
    // Read before the lift, so the lift and the later release use the same cell.
    GridSlot* cell = M::CellOf(target);
    M::Play(skillSound);
    StartCoroutine(Drain(GetSkillDamage(), v));
    v->target = nullptr;
    // While this stays null, JumpToTarget no longer sees a living target to hold it. The isUsed
    // and prevTime set at the end of this method keep the leap loop waiting for more than 3 s
    // instead.
    st->target = nullptr;
    M::StunWith(v, skillBuffObject, 2);
    if (engine::GameObject* sphere = M::SpawnChild(skillSphere, target->transform(), Vec3{}, 0, 2)) {
        engine::Transform* t = sphere->transform();
        engine::Tweens::Scale(t, 0.3f, 1)
            ->SetEase(engine::Ease::OutElastic)
            ->SetUpdate(true)
            ->OnComplete(
                [t] { engine::Tweens::Scale(t, 0.0f, 1)->SetEase(engine::Ease::OutElastic)->SetDelay(1); });
    }
    v->AirInPosition(cell, 1, engine::Ease::InCubic, 0);
    StartCoroutine(StunAfterTime(1, v, cell));
    isUsed = true;
    prevTime = engine::Time::time();
}

engine::Routine HeroSkillUndeadSlayer::Drain(float amount, engine::Ref<HeroStateControl> victim) {
    float share = amount / kTicks;
    for (int i = 0; i < kTicks; ++i) {
        // The vampire heals even when its victim is gone.
        if (heroStateControl) heroStateControl->Heal(share);
        if (victim) M::MagicHit(*this, victim.get(), share);
        if (i + 1 < kTicks) co_await engine::Wait(kTickGap);
    }
}

engine::Routine HeroSkillUndeadSlayer::StunAfterTime(float time, engine::Ref<HeroStateControl> victim,
                                                     engine::Ref<GridSlot> cell) {
    co_await engine::Wait(time);
    // The victim may have died or vanished during the wait, hence the checks; the drop itself
    // takes the 0.5 s waited next.
    if (victim && cell && !victim->isDying) victim->Transport(cell.get(), 0, 0.5f, engine::Ease::InCubic);
    co_await engine::Wait(0.5f);
    if (HeroStateControl* st = heroStateControl.get()) {
        const HeroAbillity* abil = heroAbillity.get();
        bool air = abil && abil->canAirAttack;
        float range = abil ? abil->detectRange : 0.0f;
        // Runs even when the victim is gone, replacing the target that SkillHit cleared. Without
        // heroAbillity the range is 0 and air units are left out.
        st->target = M::Search(*this, DetectInfo(range, false, false, true, air, false, FINDFIRST::GROUND));
    }
    isSkill = false;
}

}  // namespace legion
