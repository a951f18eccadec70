// GridIndexer: cell collection, numbering, castle rebuilds and formation pruning.
#include "game/battle/GridIndexer.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "game/battle/UnitSet.h"
#include "game/data/SaveManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

using engine::Ref;

// Numbers the board's cells so that a formation can name a cell by index, and turns such an index
// back into a cell. Field cells count from 0 in sorted order, castle cells from castleStartIdx
// with the placeable ones first. Those numbers equal list positions, and ResolveCell depends on
// that, so sorting, numbering and list filling must change together. A new player castle also
// prunes the formation to the cells it offers.
void GridIndexer::Awake() {
    if (!instance) instance = this;
}

void GridIndexer::SortCells(std::vector<Ref<GridSlot>>& cells, bool reverse) {
    struct Key {
        Ref<GridSlot> cell;
        float x, z;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(cells.size());
    for (auto& c : cells) {
        // Null entries are dropped for good, which lets the callers use every sorted cell without
        // a test.
        if (!c) continue;
        engine::Vec3 p = c->transform()->position();
        keys.push_back({c, p.x, p.z, 0});
    }
    // Snap to rows: walk by ascending z and open a new row at 0.5 or more above the row's first cell.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.z < b.z; });
    int row = -1;
    float rowZ = 0;
    for (auto& k : keys) {
        // Measured from the row's first cell, not the previous one: with z at 0, 0.3 and 0.6, the
        // second joins row 0 and the third opens row 1.
        if (row < 0 || k.z - rowZ >= 0.5f) {
            ++row;
            rowZ = k.z;
        }
        k.row = row;
    }
    // Comparing row numbers keeps the order consistent; a direct z comparison with a tolerance
    // would not be transitive, which a sort requires.
    std::stable_sort(keys.begin(), keys.end(), [reverse](const Key& a, const Key& b) {
        if (a.row != b.row) return reverse ? a.row > b.row : a.row < b.row;
        return reverse ? a.x > b.x : a.x < b.x;
    });
    cells.clear();
    for (auto& k : keys) cells.push_back(k.cell);
}

// Rebuilds the field lists from the scene, inactive cells included. A missing head leaves its
// side's list empty with a warning.
void GridIndexer::AddGridSlot() {
    gridListPlayer.clear();
    gridListEnemy.clear();
    canRocateGridList.clear();
    canRocateGridListSlot.clear();
    if (GridPlayerHead) {
        for (GridSlot* s : GridPlayerHead->GetComponentsInChildren<GridSlot>(true))
            gridListPlayer.emplace_back(s);
    } else {
        engine::Debug::LogWarning("GridIndexer.AddGridSlot: no player field head");
    }
    SortCells(gridListPlayer, false);
    for (size_t k = 0; k < gridListPlayer.size(); ++k) {
        GridSlot* cell = gridListPlayer[k].get();
        // Counts non-placeable cells too, so idx is the position in gridListPlayer, not in the
        // placeable lists.
        cell->idx = static_cast<int>(k);
        if (cell->canRocate) {
            canRocateGridList.push_back(static_cast<int>(k));
            canRocateGridListSlot.emplace_back(cell);
        }
    }
    if (GridEnemyHead) {
        for (GridSlot* s : GridEnemyHead->GetComponentsInChildren<GridSlot>(true))
            gridListEnemy.emplace_back(s);
    } else {
        engine::Debug::LogWarning("GridIndexer.AddGridSlot: no enemy field head");
    }
    // Reversed in rows and in x, so the enemy field is numbered as the player's turned by half a
    // circle.
    SortCells(gridListEnemy, true);
    for (size_t k = 0; k < gridListEnemy.size(); ++k) gridListEnemy[k]->idx = static_cast<int>(k);
}

// Fills both lists and returns the number of placeable cells. Only those get an idx here; the
// callers number the rest onward from the returned count.
int GridIndexer::RebuildCastleCells(engine::GameObject* castle, std::vector<Ref<GridSlot>>& all,
                                    std::vector<Ref<GridSlot>>& placeable, bool isPlayer) {
    all.clear();
    placeable.clear();
    if (!castle) {
        engine::Debug::LogWarning("GridIndexer: castle grid rebuild without a castle object");
        return 0;
    }
    for (GridSlot* cell : castle->GetComponentsInChildren<GridSlot>()) {
        cell->InitGrid();
        // The opponent's castle copy may come from a template on another layer.
        if (!isPlayer) cell->gameObject()->layer = engine::layers::kGrid;
        // Side and type are written after InitGrid, so these values are the ones that stand.
        cell->gridType = isPlayer ? GRIDTYPE::PLAYER : GRIDTYPE::ENEMY;
        cell->isPlayer = isPlayer;
        all.emplace_back(cell);
    }
    SortCells(all, false);
    int count = 0;
    for (auto& cell : all) {
        if (!cell->canRocate) continue;
        cell->idx = castleStartIdx + count++;
        placeable.push_back(cell);
    }
    return count;
}

void GridIndexer::UpdateCastleGrid(engine::GameObject* castle) {
    // A null castle gives 0, and the pruning then treats every castle cell in the formation as
    // lacking.
    int placeableCount = RebuildCastleCells(castle, gridListPlayerCastle, canRocateGridListCastle, true);
    PruneFormation(placeableCount);
    // Non-placeable cells are numbered after the placeable ones.
    int count = placeableCount;
    for (auto& cell : gridListPlayerCastle) {
        if (!cell->canRocate) cell->idx = castleStartIdx + count++;
    }
}

void GridIndexer::UpdateEnemyCastleGrid(engine::GameObject* castle, const std::vector<int>&,
                                        const std::vector<int>&) {
    int count = RebuildCastleCells(castle, gridListEnemyCastle, canRocateGridListCastleEnemy, false);
    for (auto& cell : gridListEnemyCastle) {
        if (!cell->canRocate) cell->idx = castleStartIdx + count++;
    }
}

void GridIndexer::PruneFormation(int placeableCount) {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    bool arena = ZRGameManager::instance && ZRGameManager::instance->isArenaMode;
    SaveManager::RocateMap& formation = arena ? save->unitRocatelistArena : save->GetCurRocateIdx();
    // If castleStartIdx were 100, 12 placeable cells would end at 111 and a squad saved on 112
    // would go.
    int lastCell = castleStartIdx + placeableCount - 1;
    // Squads on castle cells the new castle lacks.
    for (const auto& [cell, heroKey] : SaveManager::RocateMap(formation)) {
        // The loop runs over a copy, because the removal may change the save's map underneath it.
        if (cell > lastCell) RemoveCurRocateHero(heroKey);
    }
    // At most ten placed squads, in the formation's order.
    int n = 0;
    // A fresh copy, so squads removed above no longer count toward the limit.
    for (const auto& [cell, heroKey] : SaveManager::RocateMap(formation)) {
        if (++n > kMaxPlacedSquads) RemoveCurRocateHero(heroKey);
    }
}

// Castle indices look into the placeable lists only, so with 12 placeable cells castleStartIdx +
// 12, a non-placeable cell, yields null. Field indices reach non-placeable cells as well.
GridSlot* GridIndexer::ResolveCell(int gridIdx, bool isPlayer) const {
    if (gridIdx < 0) return nullptr;
    const auto& list = gridIdx >= castleStartIdx
                           ? (isPlayer ? canRocateGridListCastle : canRocateGridListCastleEnemy)
                           : (isPlayer ? gridListPlayer : gridListEnemy);
    size_t pos = static_cast<size_t>(gridIdx >= castleStartIdx ? gridIdx - castleStartIdx : gridIdx);
    if (pos >= list.size()) return nullptr;
    return list[pos].get();
}

// Returns the freed cell, or -1 when the hero is not placed or no cell could be read.
int GridIndexer::RemoveCurRocateHero(int heroKey) {
    Ref<engine::GameObject>* squad = curRocateHeroPlayer.Find(heroKey);
    if (!squad) return -1;
    int cell = -1;
    if (engine::GameObject* root = squad->get()) {
        // A squad whose cell object is gone still leaves the formation, by the index it was made on.
        if (auto* set = root->GetComponent<UnitSet>())
            cell = set->centerGrid ? set->centerGrid->idx : set->cur.gridIdx;
        engine::Destroy(root);
    }
    if (cell >= 0 && SaveManager::instance) SaveManager::instance->RemoveCurRocateIdx(cell);
    // Comes last because squad points into this map's entry.
    curRocateHeroPlayer.Remove(heroKey);
    return cell;
}

}  // namespace legion
