// HeroWarlock: the necromancer's skill: at battle start and then every T, marks one ally to rise again
// once after its death, empowered by SD.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroWarlock : public HeroSkill {
  public:
    // Starts the marking loop with T read once.
    void ActiveBuff() override;

    // Mark, wait T, again. Candidates: the side's bodies in list order that still exist, are neither
    // marked nor revived and are not of the marker's own kind; dying ones count (they rise when their
    // death delay ends). One of them drawn uniformly gets isRevive, isReviveBuffdmg = SD and the
    // caster's revive look.
    engine::Routine StartReviveBuff(float delay);
};

}  // namespace legion
