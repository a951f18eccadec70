// HeroMoveControl: the cell a unit body stands on or walks to, and its movement kind.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/GridSlot.h"

namespace legion {

class HeroMoveControl : public engine::Behaviour {
  public:
    enum class HeroMoveType : int {
        HERO_MOVE_TYPE_NORMAL = 0,
        HERO_MOVE_TYPE_FLY = 1,
        HERO_MOVE_TYPE_HOLD = 2
    };

    engine::Ref<GridSlot> curGridSlot;
    engine::Vec3 startFlyPos{};
    HeroMoveType heroMoveType = HeroMoveType::HERO_MOVE_TYPE_NORMAL;  // template value

    // A body takes its cell as soon as it first becomes active (at once, so that a flyer that releases
    // its ground place at a battle start made in the same frame does not take it again later).
    void Awake() override { InitStartPos(); }

    // Takes the nearest cell within 2 in the ground plane and occupies it: a flyer takes both the
    // ground and the air place. A drag-preview body, or one more than 2 from every cell, takes none.
    void InitStartPos();
    // The next cell toward dir from the current one; nullptr for holding bodies or without a cell.
    GridSlot* FindNextGrid(engine::Vec3 dir) const;
};

}  // namespace legion
