// HeroSkillOgerCheap: the frenzy and its damage stacks.
#include "game/skills/HeroSkillOgerCheap.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Swings drive everything here, as there is no cast loop: AfterAttack adds a stack and, when the
// cooldown allows, starts AttackSpeedBuff on the unit itself. isWing is shared state: it bars a
// second frenzy while one runs and selects the stronger factor in AddtionalAttackInfo. The
// cooldown counts from the end of a frenzy, not from its start.
LEGION_REGISTER_SKILL(HeroSkillOgerCheap);

using M = SkillMechanics;

namespace {
constexpr float kFrenzyTime = 5;
constexpr float kSureCritical = 100;
constexpr float kAttackSpeed = 3;
constexpr float kStackInFrenzy = 0.1f;
constexpr float kStackOutside = 0.05f;
constexpr engine::Vec3 kWingSize{1.5f, 1.5f, 5};
}  // namespace

std::string HeroSkillOgerCheap::GetDesc() {
    return CooldownDesc();
}

void HeroSkillOgerCheap::InitSkill() {
    HeroSkill::InitSkill();
    // Dating the last frenzy back by a random part of T spreads the first one: with T = 8 and a
    // draw of 3, it can start once more than 5 s have passed.
    lastTime = engine::Time::time() - engine::Random::Range(0.0f, GetSkillTime());
    isWing = false;
    addDamageStack = 0;
}

void HeroSkillOgerCheap::AfterAttack() {
    addDamageStack = std::min(kMaxStack, addDamageStack + 1);
    if (isWing || !(GetSkillTime() < engine::Time::time() - lastTime)) return;
    StartCoroutine(AttackSpeedBuff(gameObject(), kFrenzyTime));
}

engine::Routine HeroSkillOgerCheap::AttackSpeedBuff(engine::Ref<engine::GameObject> target, float time) {
    HeroAbillity* abil = target ? target->GetComponent<HeroAbillity>() : nullptr;
    auto* buff = target ? target->GetComponent<HeroBuffAbillity>() : nullptr;
    if (!abil || !buff) co_return;
    M::Play(skillSound);
    // The chance before the change raises the multiplier while the frenzy lasts.
    float c = abil->GetCritical();
    // The chance must be read before the +100 goes in, and c is kept so that the end takes back
    // the same amount even if the chance has changed meanwhile.
    abil->tempCriticalDamage += c;
    abil->critical += kSureCritical;
    buff->attackSpeed += kAttackSpeed;
    isWing = true;
    M::PulseShow(M::Entry(remainEffect, 0), kWingSize, engine::Ease::OutElastic);
    co_await engine::Wait(time);
    lastTime = engine::Time::time();
    // The flag and the clock are reset before the target test, so they are updated even when the
    // target is gone.
    isWing = false;
    if (!target) co_return;
    // Subtracting the amounts, rather than restoring saved values, keeps changes that other
    // effects made during the frenzy.
    buff->attackSpeed -= kAttackSpeed;
    abil->critical -= kSureCritical;
    abil->tempCriticalDamage -= c;
    M::PulseHide(M::Entry(remainEffect, 0));
}

void HeroSkillOgerCheap::AddtionalAttackInfo(AttackInfo& aInfo) {
    float k = isWing ? kStackInFrenzy : kStackOutside;
    // At 20 stacks a hit of 100 becomes 100 + 100 x 3 = 400 in the frenzy and 100 + 100 x 2 = 300
    // outside it.
    aInfo.damage = aInfo.damage + aInfo.damage * (1 + k * static_cast<float>(addDamageStack));
}

}  // namespace legion
