// HeroSkillDarkElfAssasin2: leaps, the blink, the strike and its chain.
#include "game/skills/HeroSkillDarkElfAssasin2.h"

#include "engine/core/Time.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/TargetFinder.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Pairs an assassin's leaps with a two-step cast: a blink to the victim, then a strike. Both steps
// arrive through SkillHit, and isHide tells which one is due. A first strike that kills starts
// UseNext, which casts once more with isNextSkill set. isSkill stays true over the whole sequence
// and holds back the cast loop and the re-leaps, while castSerial_ makes outdated lock watches
// harmless.
LEGION_REGISTER_SKILL(HeroSkillDarkElfAssasin2);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr const char* kTrigger = "DarkElfAssasinSkill";
constexpr float kLock = 3;
constexpr float kBlinkRange = 15;
}  // namespace

void HeroSkillDarkElfAssasin2::StartMove() {
    JumpToTarget(true);
}

void HeroSkillDarkElfAssasin2::ActiveBuff() {
    StartCoroutine(ActiveSkill(2));
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillDarkElfAssasin2::JumpToTarget(bool isfar) {
    return M::JumpToTarget(*this, isfar, isUsed);
}

engine::Routine HeroSkillDarkElfAssasin2::ActiveSkill(float time) {
    // A cast in progress delays the re-leap check by one period.
    return M::ReLeapLoop(*this, isUsed, time, &isSkill);
}

bool HeroSkillDarkElfAssasin2::IsUseSkill() const {
    return M::MeleeCheck(*this) && !isSkill;
}

engine::Routine HeroSkillDarkElfAssasin2::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.6f, 0.8f);
    loop.ready = [this] { return IsUseSkill(); };
    // The loop gets no trigger or lock of its own because Cast supplies both, and UseNext can then
    // share that path.
    loop.cast = [this] {
        isSkill = true;
        M::Restart(*this, magicBuff_, MagicBuff(0));
        // A cast cut off after its blink leaves isHide true. Without this reset the next cast
        // would open with the strike.
        isHide = false;
        isNextSkill = false;
        Cast();
    };
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillDarkElfAssasin2::Cast() {
    UseSkill(kTrigger, kLock);
    // Each cast takes a new serial, so the watch of an earlier cast cannot clear isSkill for a
    // later one.
    if (gameObject()->activeInHierarchy()) StartCoroutine(CastLock(++castSerial_));
}

engine::Routine HeroSkillDarkElfAssasin2::CastLock(int serial) {
    co_await engine::Wait(kLock);
    if (serial == castSerial_) isSkill = false;
}

void HeroSkillDarkElfAssasin2::SkillHit() {
    if (!isHide) {
        Blink();
    } else {
        Strike();
    }
}

void HeroSkillDarkElfAssasin2::Blink() {
    // Set before the exits below, so the next hit event is the strike even when no victim or
    // landing cell is found.
    isHide = true;
    M::Play(skillSound2);
    HeroStateControl* st = heroStateControl.get();
    if (!st) return;
    engine::GameObject* victim = nullptr;
    // A chained cast skips the current target, which the first strike has just killed, and goes
    // straight to the search.
    if (!isNextSkill && M::LivingUnit(st->target.get())) victim = st->target.get();
    if (!victim)
        victim =
            M::Search(*this, DetectInfo(kBlinkRange, false, true, false, false, false, FINDFIRST::GROUND));
    // No victim: the strike falls to the old target.
    if (!victim) return;
    st->target = victim;
    GridSlot* around = M::CellOf(victim);
    if (!around) return;
    // The landing cell is the free one in the victim's outer ring that lies nearest to the unit's
    // present position.
    if (GridSlot* landing = M::NearestFreeCell(around->nearGridArray2, transform()->position())) {
        // isUsed is the same flag that JumpToTarget and the re-leap loop are given, so the blink
        // marks it too and stamps its time.
        isUsed = true;
        prevTime = engine::Time::time();
        st->Transport(landing, 0, 0.01f, engine::Ease::Linear);
    }
}

void HeroSkillDarkElfAssasin2::Strike() {
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    HeroStateControl* v = M::IsCastle(target) ? nullptr : M::LivingUnit(target);
    if (!v) {
        isSkill = false;
        return;
    }
    M::Play(skillSound);
    Vec3 at = target->transform()->position() + Vec3{0, 1.5f, 0};
    M::SpawnAt(skillHitEffect, at, 0.5f, 2,
               M::Facing(transform()->position(), target->transform()->position()));
    M::PhysicalHit(*this, v, GetSkillDamage());
    // isDying is read after the hit, so it shows whether the target is dying once the blow has
    // landed. Testing isNextSkill as well limits the chain to one extra cast.
    if (!isNextSkill && v->isDying) {
        StartCoroutine(UseNext());
    } else {
        isSkill = false;
    }
}

engine::Routine HeroSkillDarkElfAssasin2::UseNext() {
    // The first cast's lock watch no longer applies: the chain is under way.
    ++castSerial_;
    co_await engine::Wait(1);
    isHide = false;
    isNextSkill = true;
    // isSkill stays set, so the cast loop does not cast in between.
    Cast();
}

// The effect shows from 0.5 s to 1 s after the cast. A chained cast does not start it, since
// UseNext calls Cast directly.
engine::Routine HeroSkillDarkElfAssasin2::MagicBuff(float /*delay*/) {
    co_await engine::Wait(0.5f);
    engine::GameObject* effect = M::Entry(remainEffect, 0);
    M::PulseShow(effect, 1);
    co_await engine::Wait(0.5f);
    // The shrink starts and the effect goes off at the same moment, cutting it short.
    M::PulseHide(effect, 1);
    if (effect) effect->SetActive(false);
}

}  // namespace legion
