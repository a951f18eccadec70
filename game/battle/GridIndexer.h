// GridIndexer: the board's singleton; collects, sorts and numbers the cells and rebuilds castle cells.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/GridSlot.h"

namespace legion {

// Besides its own cell lists the board holds the roster's placement lists (which cells take squads)
// and the placed squads of both sides, so that the roster and the battle code share one copy.
class GridIndexer : public engine::Behaviour {
  public:
    static inline engine::Ref<GridIndexer> instance;
    static constexpr int kMaxPlacedSquads = 10;

    std::vector<engine::Ref<GridSlot>> gridListPlayer;        // sorted, index = position
    std::vector<engine::Ref<GridSlot>> gridListEnemy;         // sorted in reverse, index = position
    std::vector<engine::Ref<GridSlot>> gridListNone;          // never filled
    std::vector<engine::Ref<GridSlot>> gridListPlayerCastle;  // all cells of the player's castle, sorted
    std::vector<engine::Ref<GridSlot>> gridListEnemyCastle;   // all cells of the opponent's castle, sorted
    engine::Ref<engine::GameObject> GridPlayerHead;           // scene value: parent of the player's field
    engine::Ref<engine::GameObject> GridEnemyHead;            // scene value: parent of the enemy's field
    int castleStartIdx = 1000;

    // The roster's placement lists: indices of the player's placeable field cells (the enemy side uses
    // the same indices in its own field), those cells, and the placeable cells of both castles.
    std::vector<int> canRocateGridList;
    std::vector<engine::Ref<GridSlot>> canRocateGridListSlot;
    std::vector<engine::Ref<GridSlot>> canRocateGridListCastle;
    std::vector<engine::Ref<GridSlot>> canRocateGridListCastleEnemy;
    // Placed squad roots by key (hero key, army position or summon key).
    engine::Dictionary<int, engine::Ref<engine::GameObject>> curRocateHeroPlayer;
    engine::Dictionary<int, engine::Ref<engine::GameObject>> curRocateHeroEnemy;

    // Becomes the instance unless one is set (first wins).
    void Awake() override;

    // Collects and numbers the field cells under the two heads and fills the placement lists.
    // Run once at data start-up, before any squad is generated; a second call rebuilds from scratch.
    void AddGridSlot();
    // Rebuilds the player's castle cells from `castle` and prunes the saved formation: squads on
    // castle cells beyond the new castle and squads after the 10th are taken off.
    void UpdateCastleGrid(engine::GameObject* castle);
    // The same numbering for the PvP opponent's castle; no formation is pruned. The two lists are
    // accepted for the caller's convenience and not used.
    void UpdateEnemyCastleGrid(engine::GameObject* castle, const std::vector<int>& curHeroListValue = {},
                               const std::vector<int>& curHeroListKey = {});
    void SortGrid() {}

    // The cell a spawn index names for a side: field cells below castleStartIdx, castle cells from it.
    // nullptr when the index lies outside the list.
    GridSlot* ResolveCell(int gridIdx, bool isPlayer) const;

    // Takes a placed player squad off the board and out of the saved formation; returns the cell
    // index it stood on, or -1 when the key was not placed.
    int RemoveCurRocateHero(int heroKey);

    // Sorts cells in board order. Cells are first snapped to rows (a new row starts 0.5 or more above
    // the first cell of the current row), then ordered by row and x with a stable sort, so the order
    // is well defined even for cells off the lattice; reverse gives descending rows and x.
    static void SortCells(std::vector<engine::Ref<GridSlot>>& cells, bool reverse);

  private:
    int RebuildCastleCells(engine::GameObject* castle, std::vector<engine::Ref<GridSlot>>& all,
                           std::vector<engine::Ref<GridSlot>>& placeable, bool isPlayer);
    void PruneFormation(int placeableCount);
};

}  // namespace legion
