// HeroSkillDarkElfAssasin: leaps, the counted shield and its explosion.
#include "game/skills/HeroSkillDarkElfAssasin.h"

#include "engine/core/Time.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Adds a hit-charged shield to an assassin's leaps. AfterHit counts landed hits in the unit's buff
// record and starts ActiveShield, Attaked wears the shield down, and either the wear or the timer
// leads to EndShield and on to Exprode. The buff flag isDarkElfShield says whether the shield is
// up and guards both endings, so one shield explodes once. shieldSerial tells a shield's timer
// apart from those of later shields.
LEGION_REGISTER_SKILL(HeroSkillDarkElfAssasin);

using M = SkillMechanics;

namespace {
constexpr int kHitsBeforeShield = 5;
constexpr float kShield = 50;
constexpr float kShieldTime = 5;
constexpr float kBlast = 15;  // a flat amount, not SD
}  // namespace

void HeroSkillDarkElfAssasin::Awake() {
    heroAbillity = GetComponent<HeroAbillity>();
}

void HeroSkillDarkElfAssasin::InitSkill() {
    isShield = false;
    remainShield = 0;
    isUsed = false;
    // heroStateControl is not bound by Awake or here, so the methods below look up the component
    // themselves.
    const auto* st = GetComponent<HeroStateControl>();
    isPlayer = st && st->isPlayer;
}

void HeroSkillDarkElfAssasin::StartMove() {
    JumpToTarget(true);
}

void HeroSkillDarkElfAssasin::ActiveBuff() {
    StartCoroutine(ActiveSkill(1));
}

bool HeroSkillDarkElfAssasin::JumpToTarget(bool isfar) {
    return M::JumpToTarget(*this, isfar, isUsed);
}

engine::Routine HeroSkillDarkElfAssasin::ActiveSkill(float time) {
    return M::ReLeapLoop(*this, isUsed, time);
}

void HeroSkillDarkElfAssasin::AfterHit(engine::GameObject* /*target*/, bool /*isDie*/) {
    auto* buff = GetComponent<HeroBuffAbillity>();
    if (!buff) return;
    // A reference, so the changes below are written to the unit's buff record. Five hits bring it
    // from 0 to 5, and the sixth finds it full and raises the shield.
    int& c = buff->buff.incDamageStack;
    if (c < kHitsBeforeShield) {
        c += 1;
    } else if (!buff->buff.isDarkElfShield) {
        StartCoroutine(ActiveShield(gameObject(), kShieldTime));
        c = 0;
    }
    // While the shield is up a full counter waits for it to end.
}

engine::Routine HeroSkillDarkElfAssasin::ActiveShield(engine::GameObject* unit, float time) {
    // Suppose shield 1 breaks after 2 s and shield 2 rises at 4 s. When the first timer wakes at 5
    // s the flag is set again, but its serial is 1 and shieldSerial is 2, so shield 2 stays up.
    int serial = ++shieldSerial;
    auto* buff = unit->GetComponent<HeroBuffAbillity>();
    auto* st = unit->GetComponent<HeroStateControl>();
    if (buff) buff->buff.isDarkElfShield = true;
    isShield = true;
    if (st) st->Shield(kShield);
    // Kept apart from the points given to the state control: this figure decides when the shield
    // bursts.
    remainShield = kShield;
    M::PulseShow(M::Entry(remainEffect, 0), 0.2f);
    prevTime = engine::Time::time();
    co_await engine::Wait(time);
    // A shield that broke early has exploded already; a later shield has its own timer.
    if (buff && buff->buff.isDarkElfShield && serial == shieldSerial) EndShield();
}

void HeroSkillDarkElfAssasin::Attaked(float dmg) {
    auto* buff = GetComponent<HeroBuffAbillity>();
    if (!buff || !buff->buff.isDarkElfShield) return;
    // A tally of its own: each hit's full total counts, whatever the shield points absorb.
    remainShield -= dmg;
    // Three hits of 20 take the tally from 50 to 30, 10 and -10, and the third sets off the
    // explosion.
    if (remainShield <= 0) EndShield();
}

void HeroSkillDarkElfAssasin::EndShield() {
    // The flag falls before the explosion, so a call to Attaked during the blast returns at once
    // and cannot end the shield a second time.
    if (auto* buff = GetComponent<HeroBuffAbillity>()) buff->buff.isDarkElfShield = false;
    remainShield = 0;
    engine::GameObject* effect = M::Entry(remainEffect, 0);
    if (engine::TweenPtr t = M::PulseHide(effect, 1)) {
        // The callback runs later, when the effect may be gone, so it holds a Ref it can test and
        // not the raw pointer.
        engine::Ref<engine::GameObject> e = effect;
        t->OnComplete([e] {
            if (e) e->SetActive(false);
        });
    }
    Exprode();
}

void HeroSkillDarkElfAssasin::Exprode() {
    M::SpawnChild(skillBuffObject, transform(), engine::Vec3{}, 0.8f, 2);
    if (GridSlot* cell = M::CellOf(gameObject())) {
        M::RingFilter enemies;
        // The side comes from the value stored by InitSkill, so that must have run before the
        // first explosion.
        enemies.casterIsPlayer = isPlayer;
        for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray, enemies))
            M::PhysicalHit(*this, v, kBlast);
    }
    if (auto* st = GetComponent<HeroStateControl>()) st->Shield(-kShield);
}

}  // namespace legion
