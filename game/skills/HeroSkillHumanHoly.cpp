// HeroSkillHumanHoly: the blessing loop.
#include "game/skills/HeroSkillHumanHoly.h"

#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// An endless loop, started by ActiveBuff, walks the caster's allies each round and hands them one
// by one to Buff, which shows the effect and starts a timed bonus on that ally. The loop keeps no
// record of who is blessed; taking the bonus back is left to the timer.
LEGION_REGISTER_SKILL(HeroSkillHumanHoly);

using M = SkillMechanics;

namespace {
constexpr float kBlessTime = 5;
constexpr float kAttackSpeed = 1;
constexpr float kEffectScale = 0.3f;
}  // namespace

void HeroSkillHumanHoly::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillHumanHoly::StartTimeBuff(float delay) {
    while (true) {
        // The wait comes before the blessing, so with T = 8 the first one lands 8 s after the
        // start.
        co_await engine::Wait(delay);
        M::Play(skillSound);
        for (HeroStateControl* ally : M::Allies(*this, false)) Buff(kBlessTime, ally->gameObject());
    }
}

void HeroSkillHumanHoly::Buff(float delay, engine::GameObject* target) {
    if (!engine::IsAlive(target)) return;
    // The effect removes itself.
    M::SpawnChild(skillBuffObject, target->transform(), engine::Vec3{}, kEffectScale, 0);
    M::TimedBuff blessing;
    blessing.addDamage = GetSkillDamage();
    blessing.attackSpeed = kAttackSpeed;
    blessing.skipDying = true;
    M::StartTimedBuff(target->GetComponent<HeroStateControl>(), blessing, delay);
}

}  // namespace legion
