// UnitSet: the root of one placed squad, holding its spawn description and rebuilding it on another cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/Unit.h"
#include "game/data/GameTypes.h"

namespace legion {

class OverlayLv;

class UnitSet : public engine::Behaviour {
  public:
    UnitSet() = default;
    // Out of line: copying the label link needs the complete label type.
    UnitSet(const UnitSet& o);

    engine::Ref<GridSlot> centerGrid;        // the cell the squad stands on
    Unit cur;                                // copy of the spawn description
    engine::Ref<engine::GameObject> prefeb;  // the body template the squad was made from
    bool isPlayer = false;
    engine::Ref<HeroInfo> curHeroInfo;  // the HeroInfo whose GenerateUnits made the squad
    int unitIdx = 0;                    // the caller's key for the squad
    SLOTTYPE slotType = SLOTTYPE::ALL;
    bool isPrev = false;            // the drag preview
    bool isSpawn = false;           // summoned during a battle
    engine::Ref<OverlayLv> overLv;  // the squad's level label

    // The squad's level label, made when the root first becomes active (not for the drag preview
    // or a summoned squad).
    void Start() override;

    // Rebuilds the squad's bodies on curGrid (outside battles, for squad dragging) and records the
    // new cell in the saved formation.
    void Repostion(GridSlot* curGrid);
};

}  // namespace legion
