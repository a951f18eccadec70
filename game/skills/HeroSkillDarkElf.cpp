// HeroSkillDarkElf: the cast, the laser's ticks and its recast.
#include "game/skills/HeroSkillDarkElf.h"

#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Channels a laser that follows the unit's combat target. The cast loop picks a target with Aim,
// checks it with IsUseSkill, turns with Face and fires the trigger; the hit event then reaches
// SkillHit, which makes the beam and hands it to the two-argument StartTimeBuff. That routine
// ticks, removes the beam and may roll a recast, which goes through the same trigger and so leads
// back to SkillHit. targetEnemy is shared by all these steps.
LEGION_REGISTER_SKILL(HeroSkillDarkElf);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr const char* kTrigger = "DarkElfMageSkill";
constexpr float kLock = 1;
constexpr float kBeam = 1.7f;
constexpr int kTicks = 20;
constexpr Vec3 kAim{0, 0.5f, 0};
}  // namespace

void HeroSkillDarkElf::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Template("laserObject", laserObject);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillDarkElf::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillDarkElf::IsUseSkill() const {
    // Aim has to run before this check, because the check judges the stored targetEnemy and does
    // not search.
    return M::CasterCheck(targetEnemy.get()) && !isSkilling;
}

void HeroSkillDarkElf::Aim() {
    targetEnemy = M::CasterSearch(*this, 100, false, true);
}

void HeroSkillDarkElf::Face() {
    M::FaceAndHold(*this, targetEnemy.get());
}

engine::Routine HeroSkillDarkElf::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.5f, 0.6f);
    loop.begin = [this] {
        isAgain = false;
        isSkill = true;
        Aim();
    };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] { Face(); };
    loop.trigger = kTrigger;
    loop.lock = kLock;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillDarkElf::SkillHit() {
    engine::GameObject* target = targetEnemy.get();
    // The target is looked up again here because it may have gone between the cast and the hit
    // event; then no beam is made and no recast is rolled.
    if (!target || M::IsCastle(target)) return;
    M::Play(skillSound);
    curLaserObj = M::MakeBeam(*this, laserObject, M::PointOr(skillTrans, *this),
                              target->transform()->position() + kAim, false);
    // The beam is passed along as well as stored, so the routine still knows its own beam after a
    // newer one has taken over curLaserObj.
    StartCoroutine(StartTimeBuff(kBeam, curLaserObj));
}

engine::Routine HeroSkillDarkElf::StartTimeBuff(float delay, engine::Ref<engine::GameObject> tempObj) {
    for (int i = 0; i < kTicks; ++i) {
        HeroStateControl* st = heroStateControl.get();
        // The beam follows the unit's current target.
        if (st && targetEnemy.get() != st->target.get()) targetEnemy = st->target;
        // Dying or turning to a castle ends the beam early, yet the clean-up and the recast roll
        // after the loop still run. A missing target does not end it: that tick just passes
        // without a pulse.
        if ((st && st->isDying) || M::IsCastle(targetEnemy.get())) break;
        if (engine::GameObject* target = targetEnemy.get()) {
            M::TurnToward(*this, target);
            M::AimBeam(tempObj.get(), M::PointOr(skillTrans, *this), target->transform()->position() + kAim);
            // Even ticks pulse, ten in all, the first at once and the last 18 ticks later, at
            // about 1.53 s. With a skill damage of 100 each pulse is 10, so the direct hits add up
            // to 100 over a full beam.
            if (i % 2 == 0) {
                M::SpawnAt(skillHitEffect, target->transform()->position(), 1, 1.5f);
                M::Play(skillSound2);
                float pulse = GetSkillDamage() / 10;
                M::MagicHit(*this, target->GetComponent<HeroStateControl>(), pulse);
                // The target's own cell is in the ring: a ground target takes each pulse twice.
                if (GridSlot* cell = M::CellOf(target)) {
                    M::RingFilter around = M::Enemies(*this);
                    around.onlyType = M::MoveTypeOf(target);
                    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray, around))
                        M::MagicHit(*this, v, pulse);
                }
            }
        }
        // With 1.7 s and 20 ticks each wait is 0.085 s.
        co_await engine::Wait(delay / kTicks);
    }
    isSkill = false;
    // The shared link is cleared just when it still points to this beam; a newer beam keeps its
    // entry.
    if (curLaserObj == tempObj) curLaserObj = nullptr;
    M::DropBeam(tempObj);
    if (M::RollRecast(*this)) {
        isSkill = true;
        // The recast does not pass through the cast loop, so the search, the check and the turn
        // are repeated here in the loop's order.
        Aim();
        if (IsUseSkill()) {
            Face();
            UseSkill(kTrigger, kLock);
        }
    }
}

}  // namespace legion
