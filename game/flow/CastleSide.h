// CastleSide: the bodies of one side's placed squads, as the castle-wide effects walk them.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace legion {

namespace castleside {

// The unit bodies (children with a combat state) of every squad placed for the side that are not
// dying, in placement order. Transient: do not keep the pointers across frames.
std::vector<engine::GameObject*> LivingBodies(bool isPlayer);

}  // namespace castleside

}  // namespace legion
