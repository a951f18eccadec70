// RewardGrant: the currency payment that the stage, arena and rebirth rewards share.
#pragma once

#include "game/data/SaveManager.h"

namespace legion {

// Pays gold, gems, rubies and scrolls into the record, in that order, each through its currency
// operation (a negative amount takes it back).
inline void GrantCurrencies(SaveManager& save, int gold, int gem, int ruby, int scroll) {
    save.UseGold(-gold);
    save.UseGem(-gem);
    save.UseRuby(-ruby);
    save.UseScroll(-scroll);
}

}  // namespace legion
