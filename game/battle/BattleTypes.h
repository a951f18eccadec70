// Small enumerations shared by the battle components: search preference and board cell owner.
#pragma once

namespace legion {

// Preference of a target search. Only GROUND changes a search; AIR, WALL and CASTLE act as NONE.
enum class FINDFIRST : int { NONE = 0, GROUND = 1, AIR = 2, WALL = 3, CASTLE = 4 };

// Owner of a board cell.
enum class GRIDTYPE : int { PLAYER = 0, ENEMY = 1, NONE = 2 };

}  // namespace legion
