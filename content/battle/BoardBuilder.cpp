// BoardBuilder: field cells, castle models and castle blocks.
#include "content/battle/BoardBuilder.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/battle/CasleBlock.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/GridSlot.h"
#include "game/battle/MathManager.h"
#include "game/battle/TargetFinder.h"

namespace legion {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Builds the battle board out of game objects: a field of cells for each side, the player's
// castles and the enemy's castle. Build is the entry point and lays both fields with one pattern,
// taking squad places from IsSquadCell and positions from FieldCellPosition. Field and castle
// cells both come from MakeCell, and the walls of both sides from BuildWall. The player's castles
// are built at once but left inactive, while the enemy's is only registered as a prefab.
constexpr Color kPlayerCell{0.55f, 0.70f, 0.50f, 1};
constexpr Color kEnemyCell{0.70f, 0.55f, 0.50f, 1};
constexpr Color kCastleCell{0.65f, 0.62f, 0.55f, 1};
// The art's pictures of a wall tower and of the keep.
constexpr const char* kWallArt = "terrain/castle/castle-convex-bl";
constexpr const char* kKeepArt = "terrain/castle/keep-castle-convex-bl";
constexpr Color kHighlight{1.0f, 0.95f, 0.4f, 0.6f};
constexpr Color kPlayerWall{0.45f, 0.50f, 0.70f, 1};
constexpr Color kEnemyWall{0.60f, 0.35f, 0.30f, 1};

GridSlot* MakeCell(engine::Transform* parent, Vec3 localPos, bool canRocate, GRIDTYPE owner, Color color) {
    GameObject* go = GameObject::Create("Cell", parent);
    go->layer = engine::layers::kGrid;
    go->transform()->SetLocalPosition(localPos);
    // Cells stand one unit apart, so a side of 0.9 leaves a gap of 0.1 between neighbours.
    go->AddComponent<engine::BoxCollider>()->size = Vec3{0.9f, 0.1f, 0.9f};
    auto* quad = go->AddComponent<engine::ShapeRenderer>();
    quad->kind = engine::ShapeKind::Quad;
    quad->color = color;
    quad->size = Vec3{0.9f, 0.02f, 0.9f};
    quad->shadow = false;
    auto* cell = go->AddComponent<GridSlot>();
    cell->canRocate = canRocate;
    cell->gridType = owner;
    // Derived from the owner, so the two fields cannot disagree.
    cell->isPlayer = owner == GRIDTYPE::PLAYER;
    if (canRocate) {
        // The highlight shown while a squad is dragged: the renderer of the cell's first child.
        GameObject* mark = GameObject::Create("Highlight", go->transform());
        auto* r = mark->AddComponent<engine::ShapeRenderer>();
        r->kind = engine::ShapeKind::Quad;
        r->color = kHighlight;
        // Covers the three by three cells round this one, the ground of a squad place, less the
        // same 0.1 gap.
        r->size = Vec3{2.9f, 0.03f, 2.9f};
        r->sortingOrder = 1;
        r->shadow = false;
        r->SetEnabled(false);
    }
    return cell;
}

// A castle block drawn as a tower of the art (cut round the picture, standing on the block's
// ground); false without the art.
bool DrawAsTower(GameObject& block, const char* image, float side) {
    // Leaves before adding a component, so without the art the block keeps just its plain box.
    if (!engine::Art::Available() || !engine::Art::Has(image)) return false;
    auto* s = block.AddComponent<engine::SpriteRenderer>();
    s->sprite = engine::Art::Get(image, {engine::ArtTeam::None, 0, engine::Color::white(), true});
    s->size = {side, side};
    return true;
}

void MakeBlock(engine::Transform* parent, Vec3 localPos, Vec3 size, bool isPlayer, const char* image) {
    GameObject* go = GameObject::Create("CasleBlock", parent);
    go->layer = isPlayer ? engine::layers::kPlayerCasle : engine::layers::kEnemyCasle;
    go->transform()->SetLocalPosition(localPos);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    // The block's position is at its foot, so the box is raised by half its height: a height of 2
    // puts the centre at 1 and the box from 0 to 2.
    box->center = Vec3{0, size.y * 0.5f, 0};
    // Hits on the block cost its castle hit points.
    go->AddComponent<CasleBlock>()->isPlayer = isPlayer;
    auto* r = go->AddComponent<engine::ShapeRenderer>();
    r->kind = engine::ShapeKind::Box;
    r->color = isPlayer ? kPlayerWall : kEnemyWall;
    r->size = size;
    // The plain box is hidden only when the picture was added. The picture is square, 1.15 times
    // the larger of width and height: about 3.3 for a wall block, 5.75 for the keep.
    r->visible = !DrawAsTower(*go, image, std::max(size.x, size.y) * 1.15f);
}

void BuildWall(engine::Transform* parent, int width, bool isPlayer) {
    // Blocks 3 wide across the castle's front, a keep behind the deck.
    GameObject* blocks = GameObject::Create("Blocks", parent);
    // Rounds up, so a width that is no multiple of 3 is still covered: 9 gives 3 blocks, 10 gives
    // 4.
    int count = (width + 2) / 3;
    // Centres the row on x 0: three blocks stand at -3, 0 and 3.
    float left = -1.5f * float(count - 1);
    for (int i = 0; i < count; ++i) {
        MakeBlock(blocks->transform(), Vec3{left + 3.0f * float(i), 0, 1.5f}, Vec3{2.9f, 2.0f, 1.0f},
                  isPlayer, kWallArt);
    }
    // The deck's cells lie at z 0 to -2. The wall at 1.5 stands before them, and the keep, 2.5
    // deep, begins at -2.75, just behind.
    MakeBlock(blocks->transform(), Vec3{0, 0, -4.0f}, Vec3{5.0f, 4.0f, 2.5f}, isPlayer, kKeepArt);
}

}  // namespace

bool BoardBuilder::IsSquadCell(int line, int column) {
    if (line % 3 != 1) return false;
    int row = line / 3;
    int first = row % 2 == 0 ? 1 : 2;
    return column >= first && column <= kColumns - 2 && (column - first) % 3 == 0;
}

Vec3 BoardBuilder::FieldCellPosition(bool isPlayer, int line, int column) {
    // Whole-number division: column kColumns / 2 lies at x 0.
    float x = float(column - kColumns / 2);
    float z = kFrontZ + float(line);
    // The enemy's list runs by descending z and x, so its columns count from the other end.
    return isPlayer ? Vec3{x, 0, z} : Vec3{-x, 0, -z};
}

void BoardBuilder::BuildCastle(GameObject& root, int slots, bool isPlayer) {
    int width = 3 * slots;
    GameObject* cells = GameObject::Create("Cells", root.transform());
    // Centres the deck: 3 slots make 9 columns, from x -4 to 4.
    float left = -float(width - 1) * 0.5f;
    for (int line = 0; line < 3; ++line) {
        for (int col = 0; col < width; ++col) {
            // One place per slot, in the middle of its three by three cells: 3 slots give columns
            // 1, 4 and 7 of the middle line.
            bool place = line == 1 && col % 3 == 1;
            GridSlot* c = MakeCell(cells->transform(), Vec3{left + float(col), 0, -float(line)}, place,
                                   isPlayer ? GRIDTYPE::PLAYER : GRIDTYPE::ENEMY, kCastleCell);
            // MakeCell does not set this, so field cells keep the default.
            c->isCastle = true;
        }
    }
    BuildWall(root.transform(), width, isPlayer);
}

BoardObjects BoardBuilder::Build(engine::Transform* parent) {
    BoardObjects out;
    out.board = GameObject::Create("Board", parent);
    out.indexer = out.board->AddComponent<GridIndexer>();
    out.board->AddComponent<CharactorManager>();
    out.board->AddComponent<TargetFinder>();
    out.board->AddComponent<MathManager>();

    // Fields: player's then enemy's, each line by line.
    out.gridPlayerHead = GameObject::Create("GridPlayerHead", out.board->transform());
    out.gridEnemyHead = GameObject::Create("GridEnemyHead", out.board->transform());
    for (int line = 0; line < kLines; ++line) {
        for (int col = 0; col < kColumns; ++col) {
            bool place = IsSquadCell(line, col);
            // The same line and column are made in both fields in the same order, as number line *
            // kColumns + col under each head.
            MakeCell(out.gridPlayerHead->transform(), FieldCellPosition(true, line, col), place,
                     GRIDTYPE::PLAYER, kPlayerCell);
            MakeCell(out.gridEnemyHead->transform(), FieldCellPosition(false, line, col), place,
                     GRIDTYPE::ENEMY, kEnemyCell);
        }
    }
    out.indexer->GridPlayerHead = out.gridPlayerHead;
    out.indexer->GridEnemyHead = out.gridEnemyHead;

    // Castle anchors: local +z of a castle faces the battle, so the player's anchor turns round.
    out.playerCastleRoot = GameObject::Create("PlayerCastleRoot", out.board->transform());
    out.playerCastleRoot->transform()->SetPosition(Vec3{0, 0, kCastleZ});
    // After the half turn the wall, at local z 1.5, stands at kCastleZ - 1.5, on the side of the
    // battle. The enemy's anchor at -kCastleZ needs no turn.
    out.playerCastleRoot->transform()->SetRotation(engine::Quat::AngleAxis(180.0f, Vec3::up()));
    out.playerCastleRootEnemy = GameObject::Create("PlayerCastleRootEnemy", out.board->transform());
    out.playerCastleRootEnemy->transform()->SetPosition(Vec3{0, 0, -kCastleZ});
    // One index ties together the key, the slot count and the entry in out.castles, so the arrays
    // must keep the same order.
    for (size_t i = 0; i < kCastleKeys.size(); ++i) {
        GameObject* castle = GameObject::Create(kCastleKeys[i], out.playerCastleRoot->transform());
        // All the castles share one anchor and would overlap if shown together, so each starts
        // inactive.
        castle->SetActive(false);
        BuildCastle(*castle, kCastleSlots[i], true);
        out.castles[i] = castle;
    }
    // Nothing is built here: the function runs on the root it is given when the prefab is made.
    // This castle has a wall as wide as the field and a keep, but no cells.
    out.enemyCastle = engine::Prefabs::Register(
        kEnemyCastleName, [](GameObject& root) { BuildWall(root.transform(), kColumns, false); });
    return out;
}

}  // namespace legion
