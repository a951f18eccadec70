// HeroSkillOgerShamman: the war-cry loop.
#include "game/skills/HeroSkillOgerShamman.h"

#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Keeps a timed war cry going on the caster's side. StartTimeBuff passes over the allies at once
// and then every T, and hands those without a cry to MoveSpeedBuff, which starts the buff and
// hangs its effect on the body.
LEGION_REGISTER_SKILL(HeroSkillOgerShamman);

using M = SkillMechanics;

namespace {
constexpr float kCryTime = 4;
constexpr float kMoveSpeed = 2;
constexpr float kEffectScale = 2;
}  // namespace

void HeroSkillOgerShamman::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillOgerShamman::StartTimeBuff(float delay) {
    while (true) {
        for (HeroStateControl* ally : M::Allies(*this, true)) {
            const auto* buff = ally->GetComponent<HeroBuffAbillity>();
            // A running cry is not renewed: with T = 3 an ally buffed at 0 s is skipped at 3 s,
            // loses the cry at 4 s and gets a new one at 6 s.
            if (buff && buff->buff.isOgerBuff == 0) MoveSpeedBuff(ally->gameObject(), kCryTime);
        }
        co_await engine::Wait(delay);
    }
}

void HeroSkillOgerShamman::MoveSpeedBuff(engine::GameObject* target, float time) {
    if (!engine::IsAlive(target)) return;
    M::TimedBuff cry;
    cry.addDamage = GetSkillDamage();
    cry.moveSpeed = kMoveSpeed;
    cry.ogerMarker = cry.addDamage;
    // A refused buff gets no effect either.
    if (!M::StartTimedBuff(target->GetComponent<HeroStateControl>(), cry, time)) return;
    // Made at its own size, then attached keeping that world size.
    if (engine::GameObject* fx =
            M::SpawnAt(skillBuffObject, target->transform()->position(), kEffectScale, time))
        fx->transform()->SetParent(target->transform(), true);
}

}  // namespace legion
