// HeroSkillPaladin: the strike loop.
#include "game/skills/HeroSkillPaladin.h"

#include <vector>

#include "engine/core/Random.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Strikes a random enemy near the caster at drawn intervals. ActiveBuff stores the side and starts
// StartTimeBuff, which gathers candidates from the ring and passes one to TunderTarget for the
// effect and the damage.
LEGION_REGISTER_SKILL(HeroSkillPaladin);

using M = SkillMechanics;

void HeroSkillPaladin::ActiveBuff() {
    // Stored before the loop starts, because the loop builds its enemy filters from it.
    isPlayer = M::Side(*this);
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillPaladin::StartTimeBuff(float delay) {
    while (true) {
        // The wait stands at the top so that both continue statements below pass through it again;
        // otherwise an empty ring would spin without yielding. With T = 10 each draw lies between
        // 8 and 12 s.
        co_await engine::Wait(M::DrawWindow(delay, 0.8f, 1.2f));
        GridSlot* cell = M::CellOf(gameObject());
        if (!cell) continue;
        M::RingFilter ground;
        ground.casterIsPlayer = isPlayer;
        M::RingFilter air = ground;
        air.pickBy = M::MoveType::HERO_MOVE_TYPE_FLY;
        // Cell by cell, the ground occupant and then the air occupant: both may be candidates.
        std::vector<HeroStateControl*> candidates;
        for (const auto& slot : cell->nearGridArray2) {
            if (HeroStateControl* v = M::EnemyOn(slot.get(), ground)) candidates.push_back(v);
            if (HeroStateControl* v = M::EnemyOn(slot.get(), air)) candidates.push_back(v);
        }
        if (candidates.empty()) continue;
        TunderTarget(candidates[size_t(engine::Random::Range(0, int(candidates.size())))]->gameObject());
    }
}

void HeroSkillPaladin::TunderTarget(engine::GameObject* target) {
    // The strike's own effect ends itself.
    M::SpawnChild(skillBuffObject, target->transform(), engine::Vec3{}, 2.5f, 0);
    M::MagicHit(*this, target->GetComponent<HeroStateControl>(), GetSkillDamage());
}

}  // namespace legion
