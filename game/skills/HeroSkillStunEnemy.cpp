// HeroSkillStunEnemy: the stunning blows.
#include "game/skills/HeroSkillStunEnemy.h"

#include "engine/core/Random.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// GenHitEffect applies one roll to the struck unit and then to each enemy on the ring around its
// cell. Each roll prepares the stun visual and draws separately.
LEGION_REGISTER_SKILL(HeroSkillStunEnemy);

using M = SkillMechanics;

namespace {
constexpr float kStun = 1;
}

void HeroSkillStunEnemy::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Number("stunPer", stunPer);
}

void HeroSkillStunEnemy::GenHitEffect(AttackInfo& target) {
    if (!M::InPlay()) return;
    engine::GameObject* hit = target.tgtUnit.get();
    auto* struck = hit ? hit->GetComponent<HeroStateControl>() : nullptr;
    // A target without a state control ends the effect here, so its neighbours are not rolled
    // either.
    if (!struck) return;
    auto roll = [this](HeroStateControl* v) {
        M::SetStunVisual(v, skillBuffObject);
        // The strict comparison means a stunPer of 0 never stuns.
        if (engine::Random::value() < stunPer) M::StunWith(v, skillBuffObject, kStun);
    };
    roll(struck);
    // The hit unit stands on its own ring and gets a second, independent chance.
    if (GridSlot* cell = M::CellOf(hit)) {
        // With stunPer 0.3, the two draws give the struck unit a chance of 1 - 0.7 x 0.7 = 0.51.
        for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray, M::Enemies(*this))) roll(v);
    }
}

}  // namespace legion
