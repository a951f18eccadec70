// HerpSkillPriest: the shield loop.
#include "game/skills/HerpSkillPriest.h"

#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Shields the most wounded ally at once and then once per cooldown, without end. StartTimeBuff
// picks the ally; BarriorTarget shows the effect and applies the shield.
LEGION_REGISTER_SKILL(HerpSkillPriest);

using M = SkillMechanics;

namespace {
constexpr float kShieldTime = 5;
constexpr float kEffectScale = 0.2f;
constexpr float kEffectLife = 3;
}  // namespace

void HerpSkillPriest::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HerpSkillPriest::StartTimeBuff(float delay) {
    while (true) {
        // An ally at full health also qualifies, so a round without wounded allies still gives a
        // shield.
        if (HeroStateControl* ally = M::MostWoundedAlly(*this)) BarriorTarget(ally->gameObject());
        co_await engine::Wait(delay);
    }
}

void HerpSkillPriest::BarriorTarget(engine::GameObject* target) {
    HeroStateControl* st = M::LivingUnit(target);
    if (!st) return;
    M::SpawnChild(skillBuffObject, target->transform(), engine::Vec3{}, kEffectScale, kEffectLife);
    st->ShieldTime(GetSkillDamage(), kShieldTime);
}

}  // namespace legion
