// BattleStatics: clearing the battle code's statics.
#include "game/battle/BattleStatics.h"

#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroSynergy.h"
#include "game/ui/PanelCastleSkillArena.h"

namespace legion {

// Clears static battle state in nested steps: each wider scope first clears everything the
// narrower one does, then goes on past its early return. The order of the blocks therefore decides
// what a scope keeps, and a line moved across a return changes which resets touch it.
void ResetBattleStatics(BattleStaticsScope scope) {
    HeroSynergy::synergyValueHuman = 0;
    HeroSynergy::synergyCount = 0;
    if (scope == BattleStaticsScope::Battle) return;

    HeroSynergy::bufferSynergyValueEnemy = 0;
    HeroSynergy::shiledSynergyValueEnemy = 0;
    HeroSynergy::ogerSynergyValueEnemy = 0;
    HeroSynergy::synergyOrcEnemy = 0;
    if (scope == BattleStaticsScope::StageBattle) return;

    HeroSynergy::bufferSynergyValue = 0;
    HeroSynergy::shiledSynergyValue = 0;
    HeroSynergy::ogerSynergyValue = 0;
    HeroSynergy::synergyOrc = 0;
    HeroAbillity::stateValueList = {};
    HeroAbillity::unitLevelUpFactor = 0;
    HeroAbillity::unitGradeUpFactor = 0;
    PanelCastleSkillArena::curCastleNum = 0;
}

}  // namespace legion
