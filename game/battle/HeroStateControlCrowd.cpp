// HeroStateControl: crowd control: stun, freeze, knock-back, hold, slows and heal bans with their timers.
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"

namespace legion {

using engine::Time;

namespace {
constexpr float kPct = 0.01f;
constexpr float kBanCheck = 1.0f;  // heal bans find their end by polling once a second
}  // namespace

// ---- Stun, freeze, knock-back ------------------------------------------------------------------

void HeroStateControl::Stun(float time) {
    if (isBig) return;
    // The animation and effect start only on the change into the stunned state; a repeated stun
    // just moves the end time below.
    if (!isStun) {
        if (animationContol) animationContol->Stun(true);
        if (heroBuffAbillity) heroBuffAbillity->ActiveStunEffect(true);
        isStun = true;
    }
    // The reduction is a percentage of the duration: with 30, a stun of 2 s lasts 1.4 s.
    float reduce = heroAbillity ? heroAbillity->GetReduceCC() : 0.0f;
    // A new stun replaces the end time, also when it ends earlier.
    stunLastTime = Time::time() + time * (1 - reduce * kPct);
}

void HeroStateControl::Frozen(float time) {
    if (isBig) return;
    float v = heroSynergy ? heroSynergy->GetFrostSynergyValue() : 0.0f;
    if (!isFrozen) {
        if (animationContol) animationContol->Frozen(true);
        if (heroBuffAbillity) heroBuffAbillity->ActiveFrozenEffect(true);
        isFrozen = true;
    }
    float reduce = heroAbillity ? heroAbillity->GetReduceCC() : 0.0f;
    // The frost value lengthens the freeze and the reduction then shortens it, as factors: v = 50,
    // time = 2 and reduce = 20 give 1.5 * 2 * 0.8 = 2.4 s. As with a stun, the newest call sets
    // the end time.
    frozenLastTime = Time::time() + (v + 100) * kPct * time * (1 - reduce * kPct);
}

// Shares isStun and stunLastTime with Stun, so a knock-back during a stun overwrites its end time,
// and the other way round.
void HeroStateControl::Knockback(float time, GridSlot* targetPos) {
    (void)targetPos;
    if (!isStun) {
        if (animationContol) animationContol->Stun(true);
        isStun = true;
    }
    stunLastTime = Time::time() + time;
}

// ---- Hold and slows ----------------------------------------------------------------------------

void HeroStateControl::Stay(float time) {
    // StayRoutine uses heroBuffAbillity unchecked before its wait, so this test has to come before
    // the start.
    if (!heroBuffAbillity || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(StayRoutine(time));
}

engine::Routine HeroStateControl::StayRoutine(float time) {
    heroBuffAbillity->debuff.isHold = true;
    co_await engine::Wait(time);
    // A second hold that ends earlier releases the unit early.
    if (heroBuffAbillity) heroBuffAbillity->debuff.isHold = false;
}

void HeroStateControl::StartSlowArrow(float slowPercent, float time) {
    if (!heroBuffAbillity || !gameObject()->activeInHierarchy()) return;
    // Finished timers are dropped here, so the list holds only handles that StopSlowArrow may
    // still have to cancel.
    std::erase_if(slowArrowTimers_, [](const engine::RoutineHandle& h) { return !h.running(); });
    slowArrowTimers_.push_back(StartCoroutine(ActiveSlowArrow(slowPercent, time)));
}

engine::Routine HeroStateControl::ActiveSlowArrow(float slowPercent, float time) {
    heroBuffAbillity->debuff.isSlowArrow = true;
    // The amount is replaced, not added, unlike the sum kept by ActiveSlow. It stays in the field
    // after the slow ends; only the flag is cleared.
    heroBuffAbillity->debuff.slowDebuff = slowPercent;
    co_await engine::Wait(time);
    if (heroBuffAbillity) heroBuffAbillity->debuff.isSlowArrow = false;
}

void HeroStateControl::StopSlowArrow(float slowPercent) {
    (void)slowPercent;
    // The timers are stopped as well as the flag cleared; one left running would later clear the
    // flag of a newer slow.
    for (auto& h : slowArrowTimers_) StopCoroutine(h);
    slowArrowTimers_.clear();
    if (heroBuffAbillity) heroBuffAbillity->debuff.isSlowArrow = false;
}

void HeroStateControl::ActiveSlow(float slowPercent, float time) {
    if (!heroBuffAbillity || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(ActiveSlowRoutine(slowPercent, time));
}

// Slows of 20 and 30 together lower slowMove by 50; when the first ends it gives back its own 20
// and 30 remain. StopSlowArrow does not touch these timers.
engine::Routine HeroStateControl::ActiveSlowRoutine(float slowPercent, float time) {
    // The routine lives on the slowed body itself, so the amount it takes is always given back
    // (unless the body goes first, and with it the slow).
    heroBuffAbillity->debuff.slowMove -= slowPercent;
    co_await engine::Wait(time);
    if (heroBuffAbillity) heroBuffAbillity->debuff.slowMove += slowPercent;
}

// ---- Heal bans ---------------------------------------------------------------------------------

void HeroStateControl::StartHealBanArrow(float slowPercent, float dot, float time, float panet,
                                         float panetReg) {
    (void)dot;
    (void)panet;
    (void)panetReg;
    if (!heroBuffAbillity || !gameObject()->activeInHierarchy()) return;
    // Here slowPercent is the strength of the ban, which Heal reads as a negative fraction: -0.5
    // halves healing.
    StartCoroutine(ActiveHealBanArrow(slowPercent, time));
}

engine::Routine HeroStateControl::ActiveHealBanArrow(float percent, float time) {
    DEBUFFLIST* d = &heroBuffAbillity->debuff;
    d->isHealBan = true;
    d->healbanPer = percent;
    d->healbanStartTime = Time::time();
    while (true) {
        co_await engine::Wait(kBanCheck);
        // d points into the buff component, so this test must come before d is used again after
        // each wait.
        if (!heroBuffAbillity) co_return;
        // The start time is read anew at each poll, which is how ResetHealBan prolongs a running
        // ban: a 5 s ban reset after 4 s lasts until the first poll past 9 s.
        if (Time::time() - d->healbanStartTime > time) break;
    }
    d->isHealBan = false;
    d->healbanPer = 0;
}

void HeroStateControl::ResetHealBan() {
    if (heroBuffAbillity) heroBuffAbillity->debuff.healbanStartTime = Time::time();
}

void HeroStateControl::HealBan1(float healban, float time) {
    if (!heroBuffAbillity) return;
    // A running ban only has its clock restarted; it keeps its first strength and length, and the
    // new arguments are ignored. This also keeps a second polling routine from starting.
    if (heroBuffAbillity->debuff.isHealBan1) {
        heroBuffAbillity->debuff.healbanStartTime1 = Time::time();
        return;
    }
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(StartHealBan(healban, time));
}

engine::Routine HeroStateControl::StartHealBan(float healban, float time) {
    DEBUFFLIST* d = &heroBuffAbillity->debuff;
    d->isHealBan1 = true;
    d->healbanPer1 = healban;
    d->healbanStartTime1 = Time::time();
    while (true) {
        co_await engine::Wait(kBanCheck);
        if (!heroBuffAbillity) co_return;
        if (Time::time() - d->healbanStartTime1 > time) break;
    }
    // Clearing the flag lets the next HealBan1 start a new routine with its own strength and
    // length.
    d->isHealBan1 = false;
    d->healbanPer1 = 0;
}

void HeroStateControl::ResetHealBan1() {
    if (heroBuffAbillity) heroBuffAbillity->debuff.healbanStartTime1 = Time::time();
}

}  // namespace legion
