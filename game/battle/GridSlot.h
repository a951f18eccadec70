// GridSlot: one board cell with its two neighbour rings, occupants and the three cell searches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/BattleTypes.h"

namespace legion {

class GridSlot : public engine::Behaviour {
  public:
    // Every grid query uses the "Grid" layer alone.
    static constexpr int kGridMask = engine::LayerMask::Bit(engine::layers::kGrid);

    std::vector<engine::Ref<GridSlot>> nearGridArray;   // inner ring (radius 1) and the cell itself
    std::vector<engine::Ref<GridSlot>> nearGridArray2;  // outer ring (radius 2) and the cell itself
    engine::Vec3 pos{};                                 // position taken when the rings were built
    engine::Ref<engine::GameObject> curUnit;            // ground occupant
    engine::Ref<engine::GameObject> curUnitAir;         // air occupant
    bool canRocate = false;                             // scene value: squads may be placed here
    int idx = 0;
    bool isPlayer = false;
    GRIDTYPE gridType = GRIDTYPE::NONE;
    bool isCastle = false;

    // The position is known from creation on, so squads generated before the first step stand right.
    void Awake() override;
    // The rings are built once every cell of the scene exists.
    void Start() override;

    // Rebuilds both rings from the grid colliders around the cell and takes `pos`. The rings are
    // emptied first, so a rebuild never lists a neighbour twice. A placeable cell's box collider
    // becomes 3 x 0.1 x 3.
    void InitGrid();

    // Board order on live positions: rows by z (0.5 tolerance), then x; reverse flips both.
    int Compare(const GridSlot& b, bool reverse) const;

    // The inner-ring cell best aligned with dir whose ground (air) place is free; nullptr when none.
    GridSlot* FindNextGrid(engine::Vec3 dir) const;
    GridSlot* FindNextGridAir(engine::Vec3 dir) const;
    // The farthest free cell ahead in dir within nuckBackDist (ground plane); this cell when none.
    GridSlot* FindNuckBackGrid(engine::Vec3 dir, float nuckBackDist);

  private:
    GridSlot* FindNext(engine::Vec3 dir, bool air) const;
    static void AddOnce(std::vector<engine::Ref<GridSlot>>& ring, int which, GridSlot* slot, uint64_t build);

    uint64_t inRing_[2] = {0, 0};  // the last ring build (inner, outer) that listed this cell
};

// A marker component of the board's cell groups; no fields, no behaviour.
class GridArray : public engine::Behaviour {};

}  // namespace legion
