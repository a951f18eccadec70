// HeroSkillDragonRed: the cast, the fire breath and the splash of basic hits.
#include "game/skills/HeroSkillDragonRed.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Runs a repeating cast whose hit event starts a moving fire beam. ActiveBuff starts the loop;
// each pass picks targetEnemy, and a cast turns toward it and raises isSkilling. The hit event
// then enters SkillHit, which makes the beam and hands the start and end cells to Time. Time moves
// the beam, deals the damage and lowers isSkilling at its end, and IsUseSkill refuses a new cast
// until then. GenHitEffect works apart from this and shares no state with the breath.
LEGION_REGISTER_SKILL(HeroSkillDragonRed);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kReach = 35;
constexpr float kBreath = 1.2f;
constexpr int kSteps = 40;
constexpr float kPulseRadius = 1.8f;
constexpr float kSplash = 0.3f;
constexpr Vec3 kAim{0, 0.5f, 0};
}  // namespace

void HeroSkillDragonRed::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Template("laserObject", laserObject);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillDragonRed::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillDragonRed::IsUseSkill() const {
    return M::CasterCheck(targetEnemy.get()) && !isSkilling;
}

// Both steps cope with nothing to cancel, so it is called before every new breath as well as at
// each cast. isSkilling is left as it is, because it belongs to the cast and is lowered by Time.
void HeroSkillDragonRed::CancelBreath() {
    if (breath_.running()) StopCoroutine(breath_);
    M::DropBeam(curLaserObj);
}

engine::Routine HeroSkillDragonRed::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.4f, 0.6f);
    loop.begin = [this] {
        isSkill = true;
        targetEnemy = M::CasterSearch(*this, kReach, false, false);
    };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] {
        M::FaceAndHold(*this, targetEnemy.get());
        isSkilling = true;
        CancelBreath();
    };
    loop.trigger = "RedDragonSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillDragonRed::SkillHit() {
    engine::GameObject* target = targetEnemy.get();
    // The target was picked when the pass began and may be gone by the time of the hit event, so
    // it is tested again here.
    if (!target || M::IsCastle(target)) return;
    M::Play(skillSound2);
    engine::GameObject* far = M::CasterSearch(*this, kReach, true, false);
    GridSlot* start = M::CellOf(target);
    GridSlot* last = M::CellOf(far);
    // Both ends of the line must stand on a cell. The old breath is cancelled only after this
    // test, when a new one is certain to replace it.
    if (!start || !last) return;
    CancelBreath();
    curLaserObj = M::MakeBeam(*this, laserObject, M::PointOr(skillTrans, *this),
                              target->transform()->position() + kAim, true);
    targetStart = start;
    targetLast = last;
    breath_ = StartCoroutine(Time(kBreath, targetStart, targetLast));
}

engine::Routine HeroSkillDragonRed::Time(float delay, engine::Ref<GridSlot> startTarget,
                                         engine::Ref<GridSlot> lastTarget) {
    isHited.clear();
    // With delay 1.2 each step lasts 0.03 s. The cells are held as refs and tested on every step,
    // because they may vanish during a wait.
    for (int i = 0; i < kSteps && startTarget && lastTarget; ++i) {
        if (heroStateControl && heroStateControl->isDying) break;
        // Straight from the start cell toward the far cell, 39/40 of the way at the last step.
        Vec3 p = (lastTarget->pos * float(i) + startTarget->pos * float(kSteps - i)) / float(kSteps);
        transform()->LookAt(p);
        M::AimBeam(curLaserObj.get(), M::PointOr(skillTrans, *this), p);
        // Even steps pulse, which gives 20 pulses 0.06 s apart, while the beam itself moves on
        // every step.
        if (i % 2 == 0) {
            M::SpawnAt(skillActiveShootObject, p, 1, 3);
            M::Play(skillSound);
            for (HeroStateControl* v : M::EnemiesInSphere(p, kPulseRadius, M::Side(*this))) {
                // Neighbouring pulses overlap, so without this record one unit would be burned
                // several times by the same breath. The map is cleared when Time starts, so the
                // next breath can burn it again.
                if (isHited.count(v->gameObject())) continue;
                isHited[v->gameObject()] = true;
                M::MagicHit(*this, v, GetSkillDamage());
            }
        }
        co_await engine::Wait(delay / kSteps);
    }
    // Reached after the last step and also when the loop breaks off because the caster is dying or
    // a cell is gone, so the flags and the beam are released in each of these cases.
    isSkilling = false;
    isSkill = false;
    M::DropBeam(curLaserObj);
}

void HeroSkillDragonRed::GenHitEffect(AttackInfo& target) {
    if (!M::InPlay()) return;
    engine::GameObject* struck = target.tgtUnit.get();
    if (!struck || !struck->GetComponent<HeroStateControl>()) return;
    // The muzzle flash at the shot point; a melee record has none and shows no flash.
    if (engine::GameObject* muzzle = M::SpawnChild(skillBuffObject, target.startPos.get(), Vec3{}, 0.8f, 1))
        muzzle->transform()->LookAt(struck->transform()->position());
    if (GridSlot* cell = M::CellOf(struck)) {
        M::RingFilter around = M::Enemies(*this);
        around.onlyType = M::MoveTypeOf(struck);
        // The struck unit has already taken the basic hit, so the splash leaves it out.
        around.skip = struck;
        // Only the physical part counts: a hit with damage 200 and any magic damage splashes 60.
        float splash = kSplash * target.damage;
        for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, around))
            M::PhysicalHit(*this, v, splash);
    }
    M::SpawnChild(skillHitEffect, struck->transform(), Vec3{}, 5, 2.5f);
}

}  // namespace legion
