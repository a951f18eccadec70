// HitPath: delivering a hit record to a castle block or a unit body.
#include "game/battle/HitPath.h"

#include "engine/core/GameObject.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/CasleBlock.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/HeroSkill.h"

namespace legion {

// Routes a hit record by its target's layer, to a castle block or to a unit's combat state. For
// units the originating skill's hit effect follows the damage. Without a target, a matching layer
// or the needed component it returns false and deals nothing.
bool DeliverHit(AttackInfo& info) {
    engine::GameObject* target = info.tgtUnit.get();
    if (!target) return false;
    if (IsCastleLayer(target->layer)) {
        CasleBlock* block = target->GetComponent<CasleBlock>();
        if (!block) return false;
        block->GetDamage(info);
        return true;
    }
    if (IsUnitLayer(target->layer)) {
        HeroStateControl* victim = target->GetComponent<HeroStateControl>();
        if (!victim) return false;
        victim->GetDamage(info);
        if (HeroSkill* skill = info.originHeroSkill.get()) skill->GenHitEffect(info);
        return true;
    }
    return false;
}

}  // namespace legion
