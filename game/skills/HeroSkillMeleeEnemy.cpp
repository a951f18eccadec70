// HeroSkillMeleeEnemy: the frenzy stacks and their reset.
#include "game/skills/HeroSkillMeleeEnemy.h"

#include "engine/core/Time.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillMeleeEnemy);

namespace {
constexpr int kMaxStacks = 5;
constexpr float kShare = 0.1f;  // percent points per stack (0.1, not 10)
// A later swing moves prevTime by at least a frame, so this slack only absorbs the rounding of the
// float clock when exactly `time` has passed.
constexpr float kClockSlack = 1e-3f;
}  // namespace

void HeroSkillMeleeEnemy::AfterAttack() {
    auto* buff = GetComponent<HeroBuffAbillity>();
    if (!buff || !gameObject()->activeInHierarchy()) return;
    if (buff->buff.incDamageStack < kMaxStacks) {
        StartCoroutine(IncDmg(gameObject(), 3));
    } else {
        StartCoroutine(IncDmgMaxStack(gameObject(), 3));
    }
}

engine::Routine HeroSkillMeleeEnemy::IncDmg(engine::GameObject* unit, float time) {
    auto* buff = unit->GetComponent<HeroBuffAbillity>();
    buff->mulDamage += kShare;
    ownShare += kShare;
    buff->buff.incDamageStack += 1;
    return ResetAfter(unit, time);
}

engine::Routine HeroSkillMeleeEnemy::IncDmgMaxStack(engine::GameObject* unit, float time) {
    return ResetAfter(unit, time);
}

engine::Routine HeroSkillMeleeEnemy::ResetAfter(engine::GameObject* unit, float time) {
    prevTime = engine::Time::time();
    co_await engine::Wait(time);
    // A later swing has refreshed the window: its own routine decides.
    if (engine::Time::time() - prevTime < time - kClockSlack) co_return;
    auto* buff = unit->GetComponent<HeroBuffAbillity>();
    if (!buff) co_return;
    buff->mulDamage -= ownShare;
    ownShare = 0;
    buff->buff.incDamageStack = 0;
}

}  // namespace legion
