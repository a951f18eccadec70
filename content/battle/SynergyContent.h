// SynergyContent: the synergy engine's scene values: the sheet, each tribe's term stem and icon, and the
// looks and sounds of the tribe effects.
#pragma once

#include <memory>

#include "game/battle/SynergyManager.h"
#include "game/data/Sheets.h"

namespace legion {

// Needs the effect templates registered (ShotTemplates::RegisterAll); a missing one stays unset.
void WireSynergyManager(SynergyManager& synergy, std::shared_ptr<const Synergy> sheet);

}  // namespace legion
