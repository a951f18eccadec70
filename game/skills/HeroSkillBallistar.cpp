// HeroSkillBallistar: the rapid reload.
#include "game/skills/HeroSkillBallistar.h"

#include "engine/core/Time.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Polls once a second for the next burst and lets hits stun while one is running. ActiveSkill
// starts the bursts, AttackSpeedBuff keeps the bonus and the count, and GenHitEffect reads
// isSkillUsing.
LEGION_REGISTER_SKILL(HeroSkillBallistar);

using M = SkillMechanics;

namespace {
constexpr float kBurstTime = 3;
constexpr float kAttackSpeed = 10;
constexpr float kStun = 0.5f;
constexpr float kCheck = 1;
}  // namespace

void HeroSkillBallistar::InitSkill() {
    lastTime = engine::Time::time();
    isSkillActive = true;
    bursts_ = 0;
    HeroSkill::InitSkill();
}

void HeroSkillBallistar::ActiveBuff() {
    StartCoroutine(ActiveSkill(GetSkillTime()));
}

engine::Routine HeroSkillBallistar::ActiveSkill(float time) {
    co_await engine::Wait(M::DrawWindow(time, 0.3f, 0.5f));
    while (true) {
        if (engine::Time::time() - lastTime > time) StartCoroutine(AttackSpeedBuff(kBurstTime));
        co_await engine::Wait(kCheck);
    }
}

engine::Routine HeroSkillBallistar::AttackSpeedBuff(float time) {
    auto* buff = GetComponent<HeroBuffAbillity>();
    // Leaves before lastTime moves, so the loop tries again at its next check.
    if (!buff) co_return;
    buff->attackSpeed += kAttackSpeed;
    ++bursts_;
    isSkillActive = true;
    isSkillUsing = true;
    // Timed from the burst's start, so a cooldown below 3 seconds makes bursts overlap. The count
    // covers this: when one of two ends, bursts_ drops to 1 and isSkillUsing stays true.
    lastTime = engine::Time::time();
    co_await engine::Wait(time);
    buff->attackSpeed -= kAttackSpeed;
    isSkillUsing = --bursts_ > 0;
}

// The burst is tested when the hit lands, not when it was fired.
void HeroSkillBallistar::GenHitEffect(AttackInfo& info) {
    if (!M::InPlay() || !isSkillUsing) return;
    engine::GameObject* struck = info.tgtUnit.get();
    if (auto* victim = engine::IsAlive(struck) ? struck->GetComponent<HeroStateControl>() : nullptr)
        M::StunWith(victim, skillBuffObject, kStun);
}

}  // namespace legion
