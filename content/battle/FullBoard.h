// FullBoard: the shipped board with squads of both sides on every squad cell (benchmarks, scenario tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/battle/BoardBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace legion {

// One seeded layout used by the target-search benchmark and board scenario tests: hero kinds on the
// player's side, enemy soldiers on the enemy's side, grades 1 to 5, stat blocks filled from the unit
// sheet and armed with InitHealth.
struct FullBoard {
    BoardObjects objs;
    std::vector<engine::GameObject*> playerBodies;
    std::vector<engine::GameObject*> enemyBodies;

    // Needs a current engine; runs one frame on it so that the cells build their rings.
    static FullBoard Build(engine::Engine& eng, uint32_t seed, int squadsPerSide = 33);
};

}  // namespace legion
