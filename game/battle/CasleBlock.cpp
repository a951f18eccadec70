// CasleBlock: hits on a castle block.
#include "game/battle/CasleBlock.h"

#include "engine/core/Debug.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/skills/HeroSkill.h"

namespace legion {

namespace {
// Passes both kinds of hit on to the shared castle hit-point holder, with the block's side
// choosing which castle pays. The blocks themselves store no loss.
void TakeFromCastle(bool isPlayer, float dmg) {
    if (!CastleHPUpdater::instance) {
        engine::Debug::LogWarning("CasleBlock: no castle hit-point holder; hit of {} dropped", dmg);
        return;
    }
    CastleHPUpdater::instance->Attack(isPlayer, dmg);
}
}  // namespace

void CasleBlock::GetDamage(AttackInfo& info) {
    HeroStateControl* src = info.srcUnit.get();
    if (!src) return;
    TakeFromCastle(isPlayer, src->castleDamage);
    // Comes after the loss, and still runs when that loss was dropped for want of a holder.
    if (HeroSkill* skill = info.originHeroSkill.get()) skill->AfterHit(gameObject(), false);
}

void CasleBlock::GetDamage(float dmg) {
    TakeFromCastle(isPlayer, dmg);
}

}  // namespace legion
