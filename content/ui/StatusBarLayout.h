// StatusBarLayout: the currency bar across the top of the lobby canvas, wired to its StatusBar.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/StatusBar.h"

namespace legion {

// Builds the bar as a top band of `canvasRoot` (the 1920x1080 reference canvas) and returns its
// StatusBar. The six groups are named after the fields ("statusGold", "statusEnerge", "statusGem",
// "statusStone", "statusScroll", "statusWeapon"), each with "Icon" and "Text"; shown groups pack
// to the right in that order.
StatusBar* BuildStatusBar(engine::Transform* canvasRoot);

}  // namespace legion
