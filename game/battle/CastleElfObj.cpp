// CastleElfObj: node modifiers at the unit's start.
#include "game/battle/CastleElfObj.h"

#include "game/flow/CastleSkillElf.h"

namespace legion {

// Copies the Elf tree's node values into the unit's modifiers, after the base Init has zeroed them
// and set the side that Value reads.
void CastleElfObj::Init() {
    CastleObj::Init();
    const CastleSkills* elf = CastleSkillElf::instance;
    addHeal = Value(elf, 3);
    startRG = Value(elf, 4);
    dmgMul = Value(elf, 5);
    hitStopPer = Value(elf, 9);
    threeHit = Value(elf, 10);
    adToAp = Value(elf, 11);
    hPGen = Value(elf, 12);
    dodge = Value(elf, 13);
    reduceDmg = Value(elf, 14);
}

}  // namespace legion
