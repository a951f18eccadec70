// HeroArt: generated icons for hero presentation where no art is shipped: unit type badges and tribe emblems.
#pragma once

#include <memory>
#include <vector>

#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"

namespace legion {

namespace heroart {

// One badge per UNIYTYPE, in member order.
std::vector<std::shared_ptr<engine::Sprite>> UnitTypeIcons();
// The emblem of a hero tribe (a lettered disc in the tribe's colour).
std::shared_ptr<engine::Sprite> TribeIcon(TRIBE tribe);

}  // namespace heroart

}  // namespace legion
