// PracticeOpponents: the players a new server holds so that PvP and the ranking lists work from the
// first start on one machine.
#pragma once

#include <cstdint>

#include "server/storage/Storage.h"

namespace legion::server {

// Adds the practice players that are missing (ids "PRACTICE01".."PRACTICE20"): each with a display
// name, a public "general_savedata" record (heroes, formation 0, castle and castle tree) and values
// on the PvP and single-mode boards across the first tiers. Returns how many were added; running it
// again adds nothing.
int SeedPracticeOpponents(Storage& storage, int64_t nowMs);

}  // namespace legion::server
