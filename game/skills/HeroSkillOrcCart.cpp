// HeroSkillOrcCart: the ram.
#include "game/skills/HeroSkillOrcCart.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/MathManager.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroSkillOrcCart);

using M = SkillMechanics;

namespace {
constexpr float kPush = 3;
constexpr float kPushFactor = 0.05f;  // jump height and flight time per unit of distance
constexpr float kStun = 1;
constexpr float kRollTime = 0.2f;
constexpr float kImpactScale = 2;
constexpr float kImpactLife = 2;
}  // namespace

void HeroSkillOrcCart::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("hitPos", hitPos);
}

void HeroSkillOrcCart::GenHitEffect(AttackInfo& info) {
    if (!M::InPlay()) return;
    engine::GameObject* struck = info.tgtUnit.get();
    auto* victim = engine::IsAlive(struck) ? struck->GetComponent<HeroStateControl>() : nullptr;
    GridSlot* from = M::CellOf(struck);
    if (!victim || !from) return;
    // 1-2. The push, away from the cart.
    if (!victim->isDying) {
        GridSlot* to = from->FindNuckBackGrid(from->pos - transform()->position(), kPush);
        float d = MathManager::Distance2D(from->pos, to->pos);
        victim->Transport(to, kPushFactor * d, kPushFactor * d, engine::Ease::Linear);
    }
    // 3. The stun.
    M::StunWith(victim, skillBuffObject, kStun);
    // 4. The roll: only into a cell the struck unit has really left, so no cell holds two.
    engine::GameObject* occupant = from->curUnit.get();
    if ((!occupant || occupant == gameObject()) && heroStateControl)
        heroStateControl->Transport(from, 0, kRollTime, engine::Ease::Linear);
    // 5. The impact.
    M::SpawnChild(skillActiveShootObject, M::PointOr(hitPos, *this), engine::Vec3{}, kImpactScale,
                  kImpactLife);
}

}  // namespace legion
