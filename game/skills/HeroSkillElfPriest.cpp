// HeroSkillElfPriest: the healer loop.
#include "game/skills/HeroSkillElfPriest.h"

#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Heals one ally at a fixed interval, with no cast animation or hit event in between.
LEGION_REGISTER_SKILL(HeroSkillElfPriest);

using M = SkillMechanics;

void HeroSkillElfPriest::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillElfPriest::StartTimeBuff(float delay) {
    while (true) {
        // The wait comes first, so no heal falls at the battle start. A pass that finds no wounded
        // ally is not retried early but waits the full time again.
        co_await engine::Wait(delay);
        if (HeroStateControl* ally = M::MostWoundedAlly(*this)) HealTarget(ally->gameObject());
    }
}

void HeroSkillElfPriest::HealTarget(engine::GameObject* target) {
    HeroStateControl* st = M::LivingUnit(target);
    if (!st) return;
    M::SpawnChild(skillBuffObject, target->transform(), engine::Vec3{}, 1, 0);
    st->Heal(GetSkillDamage());
}

}  // namespace legion
