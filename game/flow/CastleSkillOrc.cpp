// CastleSkillOrc: the opening buff on distinct random bodies and the other side's armour shred.
#include "game/flow/CastleSkillOrc.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/battle/CastleOrcObj.h"
#include "game/flow/CastleSide.h"

namespace legion {

int CastleSkillOrc::OpeningTargetCount(float v0, int candidates) {
    const float n = (v0 + 100) * 0.01f * (static_cast<float>(candidates) * 0.3f);
    return std::clamp(static_cast<int>(n), 0, candidates);
}

void CastleSkillOrc::ShowBuffEffect(engine::Transform* unit, float time) {
    CastleObj::ShowEffect(instance ? instance->skillObject : nullptr, unit, {2, 2, 3}, time, true);
}

void CastleSkillOrc::OpeningBuff(bool side) {
    // 1-2. Distinct random targets among the side's living bodies.
    std::vector<engine::GameObject*> candidates = castleside::LivingBodies(side);
    int n = OpeningTargetCount(GetSkillLvValue(0, side), static_cast<int>(candidates.size()));
    std::vector<engine::Ref<engine::GameObject>> targets;
    for (int i = 0; i < n; ++i) {
        auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        targets.emplace_back(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // 3-4. A fresh tracking list, then the buff for 5 x L seconds.
    (side ? curtargets : curtargetsEnemy).clear();
    float time = (GetSkillLvValue(2, side) + 100) * 0.01f * 5;
    StartCoroutine(OrcBuff(std::move(targets), Strength(GetSkillLvValue(1, side)), time, side));
    // 5. The other side's base armour, for the rest of the battle.
    if (float v10 = GetSkillLvValue(10, side); v10 > 0) {
        for (engine::GameObject* body : castleside::LivingBodies(!side)) {
            if (auto* abil = body->GetComponent<HeroAbillity>()) abil->armor -= v10;
        }
    }
}

engine::Routine CastleSkillOrc::OrcBuff(std::vector<engine::Ref<engine::GameObject>> targets, float value,
                                        float time, bool side) {
    std::vector<engine::Ref<engine::GameObject>>& tracking = side ? curtargets : curtargetsEnemy;
    const float move = GetSkillLvValue(6, side);
    for (auto& target : targets) {
        if (!target) continue;
        ShowBuffEffect(target->transform(), time);
        if (auto* orc = target->GetComponent<CastleOrcObj>()) orc->AddBuff(value, move);
        tracking.push_back(target);
    }
    co_await engine::Wait(time);
    // Bodies that died meanwhile keep the amounts.
    for (auto& body : tracking) {
        auto* state = body ? body->GetComponent<HeroStateControl>() : nullptr;
        if (!state || state->isDying) continue;
        if (auto* orc = body->GetComponent<CastleOrcObj>()) orc->RemoveBuff(value, move);
    }
}

}  // namespace legion
