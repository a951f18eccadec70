// HeroArt: generated icons for hero presentation where no art is shipped: unit type badges and tribe emblems.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"

namespace legion {

namespace heroart {

// One badge per UNIYTYPE, in member order.
std::vector<std::shared_ptr<engine::Sprite>> UnitTypeIcons();
// The term stem of a tribe: its TRIBE member name ("Human" .. "None"); "" outside the enumeration.
// The tribe's synergy terms are "Name" + stem and "Desc" + stem.
std::string TribeStem(TRIBE tribe);
// The emblem of a tribe (a lettered disc in the tribe's colour).
std::shared_ptr<engine::Sprite> TribeIcon(TRIBE tribe);

}  // namespace heroart

}  // namespace legion
