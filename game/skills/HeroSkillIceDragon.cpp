// HeroSkillIceDragon: the cast, the frost breath and the freezing splash of basic hits.
#include "game/skills/HeroSkillIceDragon.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// The cast loop picks a random enemy and fires the trigger; the hit event runs SkillHit, which
// makes the beam and starts the Time routine that aims it and deals the pulses. breath_ and
// curLaserObj belong together as the one running breath, and CancelBreath ends both before another
// begins. isSkilling blocks new casts until Time clears it. Basic hits take a separate path
// through GenHitEffect.
LEGION_REGISTER_SKILL(HeroSkillIceDragon);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kBreath = 1.4f;
constexpr int kSteps = 50;  // steps 0 to 50
// Steps 0, 5, ... 50 pulse, which makes 11 pulses; at a tenth of SD each, an enemy that stays
// inside for all of them is dealt 1.1 x SD before any reductions.
constexpr int kPulseEvery = 5;
constexpr float kPulseRadius = 3;
constexpr float kFreeze = 2.1f;
constexpr float kSplash = 0.3f;
constexpr Vec3 kAim{0, 0.5f, 0};
}  // namespace

void HeroSkillIceDragon::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Template("laserObject", laserObject);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillIceDragon::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillIceDragon::IsUseSkill() const {
    return M::CasterCheck(targetEnemy.get()) && !isSkilling;
}

// Stopping the routine skips its closing lines, so the beam has to be dropped here, and isSkilling
// and isSkill keep the values they had.
void HeroSkillIceDragon::CancelBreath() {
    if (breath_.running()) StopCoroutine(breath_);
    M::DropBeam(curLaserObj);
}

engine::Routine HeroSkillIceDragon::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.35f, 0.65f);
    loop.begin = [this] {
        isSkill = true;
        targetEnemy = M::RandomEnemy(*this);
    };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] {
        M::FaceAndHold(*this, targetEnemy.get());
        isSkilling = true;
        CancelBreath();
    };
    loop.trigger = "UndeadDragonSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillIceDragon::SkillHit() {
    engine::GameObject* target = targetEnemy.get();
    if (!target || M::IsCastle(target)) return;
    M::Play(skillSound2);
    GridSlot* cell = M::CellOf(target);
    if (!cell) return;
    // This must come before curLaserObj is overwritten, or the old beam would lose its owner and
    // the old routine would go on steering the new one.
    CancelBreath();
    curLaserObj = M::MakeBeam(*this, laserObject, M::PointOr(skillTrans, *this),
                              target->transform()->position() + kAim, true);
    // The breath stays on the cell even when the target moves away.
    breath_ = StartCoroutine(Time(kBreath, cell, cell));
}

engine::Routine HeroSkillIceDragon::Time(float delay, engine::Ref<GridSlot> startTarget,
                                         engine::Ref<GridSlot> /*lastTarget*/) {
    for (int i = 0; i <= kSteps && startTarget; ++i) {
        // Leaving the loop with break instead of returning lets the lines after it release the
        // cast flags and drop the beam when the dragon is dying.
        if (heroStateControl && heroStateControl->isDying) break;
        Vec3 p = startTarget->pos;
        transform()->LookAt(p);
        M::AimBeam(curLaserObj.get(), M::PointOr(skillTrans, *this), p);
        if (i % kPulseEvery == 0) {
            M::SpawnAt(skillActiveShootObject, p, 1, 3);
            M::Play(skillSound);
            for (HeroStateControl* v : M::EnemiesInSphere(p, kPulseRadius, M::Side(*this))) {
                M::MagicHit(*this, v, GetSkillDamage() / 10);
                // Pulses are 5 x 0.028 = 0.14 s apart, far less than the freeze of 2.1 s, so a
                // unit that stays in the breath is frozen anew well before the last freeze runs
                // out.
                M::FreezeWith(v, skillBuffObject, kFreeze);
            }
        }
        // The wait also follows the last step, so a full breath holds the flags for 51 x 0.028 s,
        // slightly more than 1.4 s.
        co_await engine::Wait(delay / kSteps);
    }
    isSkilling = false;
    isSkill = false;
    M::DropBeam(curLaserObj);
}

void HeroSkillIceDragon::GenHitEffect(AttackInfo& target) {
    if (!M::InPlay()) return;
    engine::GameObject* struck = target.tgtUnit.get();
    auto* v = struck ? struck->GetComponent<HeroStateControl>() : nullptr;
    if (!v) return;
    M::SetFrozenVisual(v, skillBuffObject);
    GridSlot* cell = M::CellOf(struck);
    if (!cell) return;
    M::RingFilter around = M::Enemies(*this);
    around.pickBy = M::MoveTypeOf(struck);
    // The splash is taken from the damage in the hit's record, not from SD: a record of 200 gives
    // 60 to each unit in the ring.
    float splash = kSplash * target.damage;
    for (HeroStateControl* u : M::EnemiesInRing(cell->nearGridArray, around)) {
        M::MagicHit(*this, u, splash);
        M::FreezeWith(u, skillBuffObject, 1);
    }
}

}  // namespace legion
