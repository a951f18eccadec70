// HeroSkillRetPally: the retribution wing.
#include "game/skills/HeroSkillRetPally.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Attaked starts a wing when none is running and the cooldown has passed, and AttackSpeedBuff
// raises the damage bonus and isWing, waits, then undoes both. AddtionalAttackInfo converts hits
// only while isWing is set. InitSkill has to run first, since it sets the time from which the
// first cooldown counts.
LEGION_REGISTER_SKILL(HeroSkillRetPally);

using M = SkillMechanics;

namespace {
constexpr float kWingTime = 8;
constexpr engine::Vec3 kWingSize{1.5f, 1.5f, 5};
}  // namespace

void HeroSkillRetPally::InitSkill() {
    HeroSkill::InitSkill();
    // With T = 20 and a draw of 15, the first wing becomes possible 5 s from now.
    lastTime = engine::Time::time() - engine::Random::Range(0.0f, GetSkillTime());
    isWing = false;
    addDamage = 0;
}

void HeroSkillRetPally::Attaked(float /*dmg*/) {
    if (isWing || !(GetSkillTime() < engine::Time::time() - lastTime)) return;
    StartCoroutine(AttackSpeedBuff(gameObject(), kWingTime));
}

engine::Routine HeroSkillRetPally::AttackSpeedBuff(engine::Ref<engine::GameObject> target, float time) {
    auto* buff = target ? target->GetComponent<HeroBuffAbillity>() : nullptr;
    // The amount is stored so that the same number is taken back later, even if SD changes during
    // the wing.
    addDamage = GetSkillDamage();
    if (buff) buff->addDamage += addDamage;
    isWing = true;
    M::PulseShow(M::Entry(remainEffect, 0), kWingSize, engine::Ease::OutElastic);
    co_await engine::Wait(time);
    // The unit may be destroyed during the wait. The raw buff pointer is touched only if target
    // still exists.
    if (buff && target) buff->addDamage -= addDamage;
    // The cooldown counts from the wing's end, so with T = 20 two starts lie more than 28 s apart.
    lastTime = engine::Time::time();
    isWing = false;
    M::PulseHide(M::Entry(remainEffect, 0));
}

void HeroSkillRetPally::AddtionalAttackInfo(AttackInfo& aInfo) {
    if (!isWing) return;
    M::StanceHit(*this, aInfo);
}

}  // namespace legion
