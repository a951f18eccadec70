// BoardBuilder: the battle board of the game scene: both fields, the four race castles and the enemy castle.
#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace legion {

class GridIndexer;

// The objects the scene wiring hands to the managers (GridIndexer heads, CastleManager's castle list
// and anchors).
struct BoardObjects {
    engine::GameObject* board = nullptr;  // carries GridIndexer, CharactorManager, TargetFinder, MathManager
    GridIndexer* indexer = nullptr;
    engine::GameObject* gridPlayerHead = nullptr;
    engine::GameObject* gridEnemyHead = nullptr;
    engine::GameObject* playerCastleRoot =
        nullptr;  // anchor of the player's castle, turned to face the enemy
    engine::GameObject* playerCastleRootEnemy = nullptr;  // anchor of the enemy's castle
    // The race castles in sheet order (CastleHuman, CastleOrc, CastleElf, CastleUndead), inactive
    // under the player's anchor; the castle manager shows one.
    std::array<engine::GameObject*, 4> castles{};
    const engine::Prefab* enemyCastle = nullptr;  // the generic enemy castle shown outside PvP
};

// Board geometry. Cells are 1 apart. Each field has 21 columns and 14 lines; index 0 of both sides'
// lists is the line nearest the other side, so the fixed enemy cells (rows on lines 1, 4, 7, 10, 13,
// squads on every third column, staggered: 22-40, 86-101, 148-166, 212-227, 274-292) are squad
// centres with a 3 x 3 block of cells around them. The player's field lies at positive z (its bodies
// face -z), the enemy's mirrored at negative z.
class BoardBuilder {
  public:
    static constexpr int kColumns = 21;
    static constexpr int kLines = 14;
    // z of the player's line 0; the enemy's line 0 lies at -kFrontZ, one cell away, so melee can cross.
    static constexpr float kFrontZ = 0.5f;
    static constexpr float kCastleZ = 16.5f;  // distance of the castle anchors from the middle
    static constexpr const char* kEnemyCastleName = "EnemyCastle";
    static constexpr std::array<const char*, 4> kCastleKeys{"CastleHuman", "CastleOrc", "CastleElf",
                                                            "CastleUndead"};
    // Placeable cells of each race castle, in the order of kCastleKeys.
    static constexpr std::array<int, 4> kCastleSlots{5, 4, 6, 5};

    // Builds the board under `parent` (the scene root when none) and registers the enemy castle prefab.
    // Field cells are numbered once the cells have built their rings (GridIndexer::AddGridSlot, run by
    // the data start-up after the first frame).
    static BoardObjects Build(engine::Transform* parent = nullptr);

    // A placeable field cell: a squad centre of the board rows (odd rows start one column later).
    static bool IsSquadCell(int line, int column);
    // World position of a field cell by line (0 nearest the other side) and column (0 .. 20, counted
    // from the side's own left as its list runs).
    static engine::Vec3 FieldCellPosition(bool isPlayer, int line, int column);
    // Builds one race castle model: a deck of cells 3 lines deep with its placeable squad cells on the
    // middle line, and a wall of castle blocks in front (local +z faces the battle).
    static void BuildCastle(engine::GameObject& root, int slots, bool isPlayer);
};

}  // namespace legion
