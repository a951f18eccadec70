// HeroSynergy: per-tribe table and the side-wide statics.
#include "game/battle/HeroSynergy.h"

#include "game/battle/HeroAbillity.h"

namespace legion {

float HeroSynergy::synergyValueHuman = 0;
int HeroSynergy::synergyCount = 0;
float HeroSynergy::bufferSynergyValue = 0;
float HeroSynergy::shiledSynergyValue = 0;
float HeroSynergy::ogerSynergyValue = 0;
float HeroSynergy::synergyOrc = 0;
float HeroSynergy::bufferSynergyValueEnemy = 0;
float HeroSynergy::shiledSynergyValueEnemy = 0;
float HeroSynergy::ogerSynergyValueEnemy = 0;
float HeroSynergy::synergyOrcEnemy = 0;

void HeroSynergy::Init() {
    heroAbil = GetComponent<HeroAbillity>();
    listTribe = {TRIBE::None, TRIBE::None, TRIBE::None};
    listTribeValue = {};
    listTribeFinal = {};
}

void HeroSynergy::ApplySynergy() {
    HeroAbillity* abil = heroAbil.get();
    if (!abil) return;
    listTribe = {abil->trube, abil->trube1, abil->trube2};
    listTribeValue = {abil->synergyValue1, abil->synergyValue2, abil->synergyValue3};
    listTribeFinal = {};
    // A later equal tribe overwrites an earlier one.
    for (size_t i = 0; i < 3; ++i) {
        int t = ToInt(listTribe[i]);
        if (t >= 0 && t < kEnumCount<TRIBE>) listTribeFinal[static_cast<size_t>(t)] = listTribeValue[i];
    }
}

bool HeroSynergy::IsTribe(TRIBE check) const {
    return listTribe[0] == check || listTribe[1] == check || listTribe[2] == check;
}

}  // namespace legion
