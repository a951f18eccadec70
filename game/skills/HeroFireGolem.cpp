// HeroFireGolem: the hammer phases and the hammers.
#include "game/skills/HeroFireGolem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Alternates between waiting and hammer phases through one endless stepping loop. StartImol polls
// the clock and picks targets, AttackSpeedBuff only holds isImol up for the phase, and each drop
// runs its own timer that strikes after the fall. The loop and the phase share isImol, lastTime
// and randomList.
LEGION_REGISTER_SKILL(HeroFireGolem);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kStep = 0.2f;
constexpr float kPhase = 5;
constexpr float kReach = 20;
constexpr float kFallHeight = 15;
constexpr float kFall = 1;
constexpr float kStun = 3;
}  // namespace

void HeroFireGolem::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Sound("skillSound3", skillSound3);
    v.Template("hammerBuffStunHit", hammerBuffStunHit);
}

void HeroFireGolem::InitSkill() {
    randomList.clear();
    isImol = false;
    isPlayer = M::Side(*this);
    HeroSkill::InitSkill();
}

// The cooldown is read once here, so later changes to it do not alter the loop's pace.
void HeroFireGolem::ActiveBuff() {
    StartCoroutine(StartImol(GetSkillTime()));
}

engine::Routine HeroFireGolem::StartImol(float delay) {
    co_await engine::Wait(M::DrawWindow(delay, 0.4f, 0.6f));
    co_await engine::Wait(kStep);
    while (true) {
        bool stepDone = false;
        if (!isImol) {
            // lastTime is the end of a phase, so the phase length adds to the cycle: with a delay
            // of 10, a phase from 20 to 25 is followed by one at the first step after 35.
            if (engine::Time::time() - lastTime > delay)
                StartCoroutine(AttackSpeedBuff(gameObject(), kPhase));
            randomList.clear();
            for (HeroStateControl* v : M::EnemiesInSphere(transform()->position(), kReach, isPlayer))
                randomList.emplace_back(v);
            // Reads isImol again because AttackSpeedBuff may just have raised it: then this step
            // already drops a hammer on the new list, otherwise it ends here. While isImol holds,
            // the list is not refilled, so later arrivals are not picked.
            stepDone = !isImol;
        }
        if (!stepDone && !randomList.empty()) {
            M::Play(skillSound3);
            StartEffect(randomList[size_t(engine::Random::Range(0, int(randomList.size())))].get());
        }
        co_await engine::Wait(kStep);
    }
}

engine::Routine HeroFireGolem::AttackSpeedBuff(engine::GameObject* /*target*/, float time) {
    isImol = true;
    M::Play(skillSound);
    co_await engine::Wait(time);
    lastTime = engine::Time::time();
    isImol = false;
}

// popupEffect entry 0 is the falling hammer and entry 1 the impact.
void HeroFireGolem::StartEffect(HeroStateControl* target) {
    // A candidate gone or dying since the phase began is skipped.
    if (!target || target->isDying) return;
    engine::GameObject* source = M::Entry(popupEffect, 0);
    float scale = source ? source->transform()->localScale().x : 1.0f;
    if (engine::GameObject* hammer =
            M::SpawnCopy(source, target->transform(), Vec3{0, kFallHeight, 0}, scale, kFall)) {
        engine::Tweens::MoveY(hammer->transform(), 0, kFall)->SetEase(engine::Ease::InCubic)->SetUpdate(true);
    }
    // Started outside the visual's branch, so the strike lands even when no hammer could be
    // spawned.
    StartCoroutine(HitHammerGen(target->gameObject()));
}

engine::Routine HeroFireGolem::HitHammerGen(engine::Ref<engine::GameObject> target) {
    co_await engine::Wait(kFall);
    engine::GameObject* hit = target.get();
    if (!hit) co_return;
    M::SpawnCopy(M::Entry(popupEffect, 1), hit->transform(), Vec3{}, 2, 2);
    M::Play(skillSound2);
    if (auto* v = hit->GetComponent<HeroStateControl>()) {
        M::StunWith(v, hammerBuffStunHit, kStun);
        M::MagicHit(*this, v, GetSkillDamage());
    }
}

}  // namespace legion
