// CastleElfObj: the Elf castle's per-unit effect: the node modifiers (the moons run on the castle object).
#pragma once

#include "game/battle/CastleObj.h"

namespace legion {

class CastleElfObj : public CastleObj {
  public:
    void Init() override;
};

}  // namespace legion
