// Board cells: order and numbering, rings, castle rebuilds and the three cell searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "BoardFixture.h"
#include "RingReference.h"

using namespace legion;

namespace battletest {
namespace {

using engine::Ref;

// ---- Order and numbering ------------------------------------------------------------------------

TEST_F(BoardTest, FieldCellsAreNumberedByRowThenColumnOnEachSide) {
    // The size is asserted first because the loop indexes both lists up to it.
    ASSERT_EQ(board->gridListPlayer.size(), size_t(kCols * kLines));
    for (int i = 0; i < kCols * kLines; ++i) {
        GridSlot* p = board->gridListPlayer[size_t(i)].get();
        EXPECT_EQ(p->idx, i);
        // Dividing by kCols gives the row and the remainder the column: index 0 is at x = -3, z =
        // 3, and index kCols is at x = -3 again, one row further at z = 4.
        EXPECT_FLOAT_EQ(p->pos.z, float(3 + i / kCols)) << i;
        EXPECT_FLOAT_EQ(p->pos.x, float(i % kCols - 3)) << i;
        // The enemy's list runs the other way: descending z, then descending x.
        GridSlot* e = board->gridListEnemy[size_t(i)].get();
        EXPECT_EQ(e->idx, i);
        // The enemy cell of an index is the player cell with both signs turned: index 0 is at (3,
        // -3) against (-3, 3). Seen from its own side, each player has the same numbering.
        EXPECT_FLOAT_EQ(e->pos.z, float(-3 - i / kCols)) << i;
        EXPECT_FLOAT_EQ(e->pos.x, float(3 - i % kCols)) << i;
    }
    EXPECT_EQ(board->canRocateGridList, (std::vector<int>{8, 11}));
    ASSERT_EQ(board->canRocateGridListSlot.size(), 2u);
    EXPECT_EQ(board->canRocateGridListSlot[1]->idx, 11);
}

TEST_F(BoardTest, CellsOnOneRowWithinHalfAUnitSortByX) {
    std::vector<Ref<GridSlot>> cells;
    GameObject* holder = GameObject::Create("Row");
    // The z values differ by 0.3, which is one row, so x decides. The last argument of MakeCell
    // says whether the cell is placeable; that of SortCells reverses the order.
    cells.emplace_back(MakeCell(holder->transform(), Vec3{2, 0, 50.3f}, false));
    cells.emplace_back(MakeCell(holder->transform(), Vec3{0, 0, 50.0f}, false));
    GridIndexer::SortCells(cells, false);
    EXPECT_FLOAT_EQ(cells[0]->transform()->position().x, 0);
    GridIndexer::SortCells(cells, true);
    EXPECT_FLOAT_EQ(cells[0]->transform()->position().x, 2);
}

// The pairwise comparison with its 0.5 tolerance is not a strict weak order: z = 0, 0.3, 0.6 chain
// into one "row" pairwise while 0 and 0.6 are different rows. Snapping to rows gives one answer.
TEST_F(BoardTest, JitteredCellsSortIntoRowsDeterministically) {
    GameObject* holder = GameObject::Create("Jitter");
    std::vector<Ref<GridSlot>> cells;
    // Two cells of one row differ by at most 0.4 in z, below the 0.5 that would part them, while
    // the rows are 2 apart. The cells are added last row and last column first, so the sort has to
    // turn the whole list round.
    const float jitter[] = {0.2f, -0.2f, 0.1f, 0.0f, -0.1f, 0.15f};
    for (int line = 2; line >= 0; --line) {
        for (int col = 5; col >= 0; --col) {
            float dz = jitter[(col + line) % 6];
            cells.emplace_back(
                MakeCell(holder->transform(), Vec3{float(col), 0, 100.0f + 2 * line + dz}, false));
        }
    }
    std::vector<Ref<GridSlot>> sorted = cells;
    GridIndexer::SortCells(sorted, false);
    for (size_t i = 0; i < sorted.size(); ++i) {
        Vec3 p = sorted[i]->transform()->position();
        // Rounding removes the jitter: z = 102.15 gives 1.075 and so row 1, which must hold sorted
        // places 6 to 11.
        EXPECT_EQ(int(std::lround((p.z - 100.0f) / 2)), int(i / 6)) << i;
        EXPECT_FLOAT_EQ(p.x, float(i % 6)) << i;
    }
    // A tolerance chain (0.3 apart pairwise) is split where it leaves the first cell's row by 0.5.
    std::vector<Ref<GridSlot>> chain{MakeCell(holder->transform(), Vec3{0, 0, 200.6f}, false),
                                     MakeCell(holder->transform(), Vec3{5, 0, 200.3f}, false),
                                     MakeCell(holder->transform(), Vec3{9, 0, 200.0f}, false)};
    // The first row starts at 200.0 and takes in 200.3, while 200.6 is 0.6 away and starts the
    // next. Within the first row x decides, so the result is x = 5, 9 and then 0, although 200.3
    // and 200.6 are only 0.3 apart.
    GridIndexer::SortCells(chain, false);
    EXPECT_FLOAT_EQ(chain[0]->transform()->position().x, 5);
    EXPECT_FLOAT_EQ(chain[1]->transform()->position().x, 9);
    EXPECT_FLOAT_EQ(chain[2]->transform()->position().x, 0);
}

TEST_F(BoardTest, CompareFollowsRowsThenColumns) {
    GridSlot* a = board->gridListPlayer[0].get();
    GridSlot* b = board->gridListPlayer[1].get();
    GridSlot* up = board->gridListPlayer[kCols].get();
    EXPECT_EQ(a->Compare(*b, false), -1);
    EXPECT_EQ(a->Compare(*b, true), 1);
    // b is at x = -2 and the first cell of the next row at x = -3. b still comes first, because
    // the row is compared before the column.
    EXPECT_EQ(b->Compare(*up, false), -1);
    EXPECT_EQ(a->Compare(*a, false), 0);
}

TEST_F(BoardTest, CastleCellsNumberPlaceableFirstFrom1000) {
    ASSERT_EQ(board->canRocateGridListCastle.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(board->canRocateGridListCastle[size_t(i)]->idx, 1000 + i);
        // Placeable castle cells stand 3 apart, at x = -3, 0, 3 and 6, and are numbered in that
        // order.
        EXPECT_FLOAT_EQ(board->canRocateGridListCastle[size_t(i)]->pos.x, float(-3 + 3 * i));
        EXPECT_TRUE(board->canRocateGridListCastle[size_t(i)]->isPlayer);
        EXPECT_EQ(board->canRocateGridListCastle[size_t(i)]->gridType, GRIDTYPE::PLAYER);
    }
    std::vector<int> others;
    for (auto& c : board->gridListPlayerCastle) {
        if (!c->canRocate) others.push_back(c->idx);
    }
    // The cells that take no squad continue the numbering after the four placeable ones, so the
    // placeable indices have no gaps.
    EXPECT_EQ(others, (std::vector<int>{1004, 1005}));
}

TEST_F(BoardTest, EnemyCastleGetsTheSameIndicesOnTheEnemySide) {
    // The same castle object is handed to the enemy side, so its cells must change owner and not
    // merely be listed again.
    board->UpdateEnemyCastleGrid(castle);
    ASSERT_EQ(board->canRocateGridListCastleEnemy.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        GridSlot* c = board->canRocateGridListCastleEnemy[size_t(i)].get();
        // Both castles use the same indices, so an index alone does not name a cell; isPlayer or
        // gridType has to tell the side.
        EXPECT_EQ(c->idx, 1000 + i);
        EXPECT_FALSE(c->isPlayer);
        EXPECT_EQ(c->gridType, GRIDTYPE::ENEMY);
        EXPECT_EQ(c->gameObject()->layer, engine::layers::kGrid);
    }
}

// ---- Rings --------------------------------------------------------------------------------------

TEST_F(BoardTest, IsolatedCellRingsHoldOnlyItself) {
    GridSlot* lone = MakeCell(GameObject::Create("Far")->transform(), Vec3{100, 0, 100}, false);
    // Cells build their rings in their first step; before it the arrays are not filled.
    Step();
    // A ring contains the cell itself, so even a lone cell has one entry, and a search over the
    // ring has to skip it.
    ASSERT_EQ(lone->nearGridArray.size(), 1u);
    ASSERT_EQ(lone->nearGridArray2.size(), 1u);
    EXPECT_EQ(lone->nearGridArray[0].get(), lone);
}

TEST_F(BoardTest, RingSizesOnAnOpenLattice) {
    GameObject* holder = GameObject::Create("Lattice");
    GridSlot* center = nullptr;
    // Three cells on every side put the lattice border beyond radius 2, so the centre's rings are
    // not cut short.
    for (int z = -3; z <= 3; ++z) {
        for (int x = -3; x <= 3; ++x) {
            GridSlot* c = MakeCell(holder->transform(), Vec3{200.0f + x, 0, float(z)}, false);
            if (x == 0 && z == 0) center = c;
        }
    }
    Step();
    // Radius 1 against 0.9 boxes: the 8 neighbours and the cell; radius 2: the 5 x 5 block minus corners.
    EXPECT_EQ(center->nearGridArray.size(), 9u);
    // A box reaches 0.45 from its centre. The nearest point of the corner cell (2, 2) is at (1.55,
    // 1.55), 2.19 away and outside radius 2; that of (2, 1) is 1.65 away and inside. So 25 - 4 =
    // 21 remain.
    EXPECT_EQ(center->nearGridArray2.size(), 21u);
    EXPECT_EQ(center->nearGridArray.back().get(), center);
}

TEST_F(BoardTest, PlaceableCellBoxCoversItsSquadBlock) {
    GridSlot* c = board->canRocateGridListSlot[0].get();
    // The box is three cells wide instead of 0.9, so other cells' ring scans meet a placeable cell
    // from further away.
    Vec3 size = c->GetComponent<engine::BoxCollider>()->size;
    EXPECT_FLOAT_EQ(size.x, 3);
    EXPECT_FLOAT_EQ(size.y, 0.1f);
    EXPECT_FLOAT_EQ(size.z, 3);
}

// Castle cells build their rings again at every rebuild; the lists must not grow.
TEST_F(BoardTest, CastleRebuildDoesNotDuplicateRingEntries) {
    GridSlot* c = board->canRocateGridListCastle[0].get();
    // The sizes are taken after the first build and compared after two more, so entries appended
    // at a rebuild would show.
    size_t inner = c->nearGridArray.size();
    size_t outer = c->nearGridArray2.size();
    board->UpdateCastleGrid(castle);
    board->UpdateCastleGrid(castle);
    EXPECT_EQ(c->nearGridArray.size(), inner);
    EXPECT_EQ(c->nearGridArray2.size(), outer);
}

// Random boards: jittered lattices with placeable cells, turned cells, cells with a second collider,
// cells standing on one spot, grid colliders of no cell, inactive cells and cells off the grid layer.
// Every ring, as the cells' first steps build them and again rebuilt in a shuffled order, must be what
// scans of every collider find when replayed in the same order.
struct RandomBoard {
    const char* name;
    unsigned seed;
    int cols, rows;
    // The spacing is the distance between lattice points; each cell is then shifted by up to the
    // jitter, either way, in x and in z.
    float spacing, jitter;
    // Chances from 0 to 1, drawn separately for each cell.
    float placeable, turned, extra, stacked, inactive, offLayer;
    // The number of boxes on the grid layer that belong to no cell, which a ring must not list.
    int foreign;
};

TEST_F(BoardTest, RingsOfRandomBoardsAreWhatScansFind) {
    const RandomBoard boards[] = {
        {"unit lattice", 1, 9, 7, 1.0f, 0.0f, 0.2f, 0, 0, 0, 0, 0, 0},
        {"jittered", 2, 9, 9, 1.0f, 0.3f, 0.25f, 0, 0, 0, 0, 0, 0},
        {"dense", 3, 12, 10, 0.55f, 0.2f, 0.3f, 0, 0.2f, 0, 0, 0, 0},
        {"sparse", 4, 8, 8, 1.7f, 0.5f, 0.3f, 0, 0, 0, 0, 0, 3},
        {"turned", 5, 8, 8, 1.0f, 0.1f, 0.3f, 0.5f, 0, 0, 0, 0, 0},
        {"everything", 6, 10, 10, 0.9f, 0.4f, 0.3f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f, 6},
        {"all placeable", 7, 7, 7, 1.0f, 0.05f, 1.0f, 0.2f, 0.1f, 0.1f, 0, 0, 2},
    };
    for (size_t b = 0; b < std::size(boards); ++b) {
        // Hides the fixture's board inside the loop; the real one takes no part in this test.
        const RandomBoard& board = boards[b];
        SCOPED_TRACE(board.name);
        // One generator with a fixed seed feeds every draw, so adding or moving a draw changes the
        // rest of that board. The expected rings are computed from the board itself, so no stored
        // numbers depend on it.
        std::mt19937 rng(board.seed);
        auto chance = [&](float p) { return std::uniform_real_distribution<float>(0, 1)(rng) < p; };
        auto jitter = [&] { return std::uniform_real_distribution<float>(-board.jitter, board.jitter)(rng); };
        // Boards stand 200 units apart, far more than their width, so no scan reaches a
        // neighbouring one.
        const Vec3 origin{1000.0f + 200.0f * float(b), 0, 0};
        GameObject* holder = GameObject::Create(board.name);
        std::vector<GridSlot*> cells, active;
        for (int z = 0; z < board.rows; ++z) {
            for (int x = 0; x < board.cols; ++x) {
                Vec3 at = origin +
                          Vec3{board.spacing * float(x) + jitter(), 0, board.spacing * float(z) + jitter()};
                GridSlot* c = MakeCell(holder->transform(), at, chance(board.placeable));
                cells.push_back(c);
                if (chance(board.turned))
                    c->transform()->SetRotation(engine::Quat::AngleAxis(float(rng() % 360), Vec3::up()));
                // A second collider lets one scan hit the same cell twice.
                if (chance(board.extra))
                    c->gameObject()->AddComponent<engine::SphereCollider>()->radius = 0.3f;
                if (chance(board.stacked))
                    cells.push_back(MakeCell(holder->transform(), at + Vec3{0.05f, 0, 0}, false));
                if (chance(board.offLayer)) c->gameObject()->layer = 0;
            }
        }
        for (int i = 0; i < board.foreign; ++i) {
            GameObject* go = GameObject::Create("Foreign", holder->transform());
            go->layer = engine::layers::kGrid;
            go->transform()->SetPosition(cells[rng() % cells.size()]->transform()->position() +
                                         Vec3{0.5f, 0, 0.5f});
            go->AddComponent<engine::BoxCollider>()->size = Vec3{0.9f, 0.1f, 0.9f};
        }
        // Drawn in a second pass so that the stacked cells can be inactive too. Inactive cells
        // stay out of `active` because they take no first step and build no rings.
        for (GridSlot* c : cells) {
            if (chance(board.inactive))
                c->gameObject()->SetActive(false);
            else
                active.push_back(c);
        }
        // Building a ring can enlarge a placeable cell's box, so the sizes are recorded before the
        // first step and put back before every replay; otherwise the replay would start from boxes
        // already grown.
        ringref::Sizes before = ringref::BoxSizes(cells);
        Step();
        ringref::Restore(before);
        ringref::ExpectRings(active, ringref::Replay(ringref::ByCreation(active)));
        // Rebuilt from the first boxes in another order: each build sees the boxes the builds before it grew.
        std::vector<GridSlot*> order = active;
        std::shuffle(order.begin(), order.end(), rng);
        ringref::Restore(before);
        // InitGrid is called directly, on cells that already have rings, so this also checks that
        // a rebuild replaces the old entries.
        for (GridSlot* c : order) c->InitGrid();
        ringref::Restore(before);
        ringref::ExpectRings(active, ringref::Replay(order));
        // The cells and foreign boxes are children of the holder and go with it; the step
        // completes the removal before the next board is built.
        engine::Destroy(holder);
        Step();
    }
}

// ---- Searches -----------------------------------------------------------------------------------

class CellSearchTest : public BoardTest {
  protected:
    // An open 5 x 5 lattice far from the board, centre at (300, 0, 0).
    void SetUp() override {
        BoardTest::SetUp();
        GameObject* holder = GameObject::Create("Search");
        for (int z = -2; z <= 2; ++z) {
            for (int x = -2; x <= 2; ++x) {
                GridSlot* c = MakeCell(holder->transform(), Vec3{300.0f + x, 0, float(z)}, false);
                // Stored by row and then column, shifted by 2 so that -2..2 becomes 0..4. Cell()
                // does the same shift without a range check.
                at[z + 2][x + 2] = c;
            }
        }
        // Any object can occupy a cell, so a bare one stands in for a unit.
        blocker = GameObject::Create("Blocker");
        Step();
    }
    GridSlot* Cell(int x, int z) { return at[z + 2][x + 2]; }
    GridSlot* at[5][5] = {};
    GameObject* blocker = nullptr;
};

TEST_F(CellSearchTest, NextGridTakesTheBestAlignedFreeNeighbour) {
    GridSlot* c = Cell(0, 0);
    EXPECT_EQ(c->FindNextGrid(Vec3{0, 0, 1}), Cell(0, 1));
    // The diagonal direction is nearly (1, 1), so that neighbour has a cosine of about 0.999
    // against 0.74 for (1, 0).
    EXPECT_EQ(c->FindNextGrid(Vec3{1, 0, 0.9f}), Cell(1, 1));
    // With the straight cell taken, both diagonals lie 45 degrees off and score the same 0.707.
    Cell(0, 1)->curUnit = blocker;
    // Among the two diagonals ahead with equal scores the first in ring order wins.
    EXPECT_EQ(c->FindNextGrid(Vec3{0, 0, 1}), Cell(-1, 1));
}

TEST_F(CellSearchTest, NextGridFindsNoneWhenBlockedOrWithoutDirection) {
    GridSlot* c = Cell(0, 0);
    // Without a direction every neighbour scores 0, and a score of 0 is not enough to be chosen.
    EXPECT_EQ(c->FindNextGrid(Vec3{}), nullptr);
    for (auto& n : c->nearGridArray) {
        // The cell itself stays free, so the null below also shows that the search does not offer
        // its own cell.
        if (n.get() != c) n->curUnit = blocker;
    }
    EXPECT_EQ(c->FindNextGrid(Vec3{0, 0, 1}), nullptr);
}

TEST_F(CellSearchTest, PerpendicularNeighbourIsNeverChosen) {
    GridSlot* c = Cell(0, 0);
    for (auto& n : c->nearGridArray) {
        // Only the neighbour at right angles to the direction stays free. Its score is exactly 0,
        // so the search prefers no cell to a sideways step.
        if (n.get() != c && n.get() != Cell(1, 0)) n->curUnit = blocker;
    }
    EXPECT_EQ(c->FindNextGrid(Vec3{0, 0, 1}), nullptr);
}

TEST_F(CellSearchTest, AirSearchTestsTheAirPlace) {
    GridSlot* c = Cell(0, 0);
    // Ground and air units have separate places in a cell: a ground occupant does not block the
    // air search.
    Cell(0, 1)->curUnit = blocker;
    EXPECT_EQ(c->FindNextGridAir(Vec3{0, 0, 1}), Cell(0, 1));
    Cell(0, 1)->curUnitAir = blocker;
    EXPECT_NE(c->FindNextGridAir(Vec3{0, 0, 1}), Cell(0, 1));
    // A destroyed occupant frees its place.
    engine::Destroy(blocker);
    EXPECT_EQ(c->FindNextGridAir(Vec3{0, 0, 1}), Cell(0, 1));
}

// A straight lane of cells at x = 400 (z = 0 .. 4) and, at x = 500, a cell with two cells ahead at
// equal distance.
class KnockBackTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        GameObject* holder = GameObject::Create("Lane");
        for (int z = 0; z <= 4; ++z) lane[z] = MakeCell(holder->transform(), Vec3{400, 0, float(z)}, false);
        fork = MakeCell(holder->transform(), Vec3{500, 0, 0}, false);
        // Both cells are the square root of 1 + 4, about 2.24, from the fork, and the left one is
        // created first.
        left = MakeCell(holder->transform(), Vec3{499, 0, 2}, false);
        right = MakeCell(holder->transform(), Vec3{501, 0, 2}, false);
        blocker = GameObject::Create("Blocker");
        Step();
    }
    GridSlot* lane[5] = {};
    GridSlot *fork = nullptr, *left = nullptr, *right = nullptr;
    GameObject* blocker = nullptr;
};

TEST_F(KnockBackTest, TakesTheFarthestFreeCellAheadWithinTheDistance) {
    // Lane 3 stands 3 units away, but its box begins at 2.55, inside the 2.6 reach; the box of
    // lane 4 begins at 3.55 and is out of it.
    EXPECT_EQ(lane[0]->FindNuckBackGrid(Vec3{0, 0, 1}, 2.6f), lane[3]);
    lane[3]->curUnit = blocker;
    EXPECT_EQ(lane[0]->FindNuckBackGrid(Vec3{0, 0, 1}, 2.6f), lane[2]);
    // An air occupant alone does not block.
    lane[2]->curUnitAir = blocker;
    EXPECT_EQ(lane[0]->FindNuckBackGrid(Vec3{0, 0, 1}, 2.6f), lane[2]);
    // Backwards there is nothing.
    EXPECT_EQ(lane[0]->FindNuckBackGrid(Vec3{0, 0, -1}, 2.6f), lane[0]);
}

TEST_F(KnockBackTest, FallsBackToTheCellItselfWhenEverythingAheadIsTaken) {
    for (int z = 1; z <= 4; ++z) lane[z]->curUnit = blocker;
    // A reach of 4 touches every cell of the lane, so the result comes from the occupants and not
    // from the distance.
    EXPECT_EQ(lane[0]->FindNuckBackGrid(Vec3{0, 0, 1}, 4.0f), lane[0]);
}

TEST_F(KnockBackTest, FirstFoundWinsOnEqualDistance) {
    // A later cell at the same distance does not replace the one already found, so the right cell
    // is chosen only once the left is occupied.
    EXPECT_EQ(fork->FindNuckBackGrid(Vec3{0, 0, 1}, 2.5f), left);
    left->curUnit = blocker;
    EXPECT_EQ(fork->FindNuckBackGrid(Vec3{0, 0, 1}, 2.5f), right);
}

}  // namespace
}  // namespace battletest
