// HeroSkillSkeleton: the withering.
#include "game/skills/HeroSkillSkeleton.h"

#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/flow/CastleSkillUndead.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// After arming, an endless loop wounds its own body once per tick by a share of maximum health.
// Share is asked anew each tick, so a change in the castle node counts from the next one.
LEGION_REGISTER_SKILL(HeroSkillSkeleton);

namespace {
constexpr float kTick = 1;
constexpr float kShare = 0.05f;
constexpr int kCastleNode = 2;
}  // namespace

void HeroSkillSkeleton::Start() {
    if (const auto* st = GetComponent<HeroStateControl>()) isPlayer = st->isPlayer;
}

void HeroSkillSkeleton::ActiveBuff() {
    // A body armed in the frame it was made has not run Start yet.
    if (const auto* st = GetComponent<HeroStateControl>()) isPlayer = st->isPlayer;
    StartCoroutine(StartTimeBuff(kTick));
}

float HeroSkillSkeleton::Share(bool isPlayer) {
    const CastleSkillUndead* undead = CastleSkillUndead::instance;
    if (undead && undead->GetSkillLv(kCastleNode, isPlayer) > 0)
        return undead->GetSkillLvValue(kCastleNode, isPlayer) * 0.01f;
    return kShare;
}

engine::Routine HeroSkillSkeleton::StartTimeBuff(float delay) {
    while (true) {
        co_await engine::Wait(delay);
        auto* st = GetComponent<HeroStateControl>();
        const auto* a = GetComponent<HeroAbillity>();
        // Maximum health keeps the loss constant: at 5 %, a body with maxHP 200 loses 10 per tick.
        if (st && a) st->GetDamageConst(Share(isPlayer) * a->maxHP);
    }
}

}  // namespace legion
