// EnemyArmies: the enemy kinds of the armies: the four race lists, the single-mode bosses, the boss and raid
// bosses.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/flow/SpawnManager.h"

namespace legion {

struct EnemyArmies {
    // Race lists in SpawnManager's order: Orc, Elf, Legion, Human.
    static const std::array<std::vector<std::string>, 4>& RaceLists();
    // The single-mode bosses of each race: entry 0 on the 7th stage of a block (and the 21st),
    // entry 1 on the 14th (and the 21st).
    static const std::array<std::vector<std::string>, 4>& BossLists();
    // Boss-mode bosses 0 to 5 and raid bosses 0 to 2, in boss-number order.
    static const std::vector<std::string>& BossModeKeys();
    static const std::vector<std::string>& RaidModeKeys();

    // Sets the spawn manager's scene lists and rebuilds its lists of lists.
    static void Wire(SpawnManager& spawn);
};

}  // namespace legion
