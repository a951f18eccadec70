// The shipped board and unit templates: every unit kind has a template, the enemy army cells fit the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/battle/BoardBuilder.h"
#include "content/battle/FullBoard.h"
#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/MathManager.h"
#include "game/battle/RingReference.h"
#include "game/battle/TargetFinder.h"
#include "game/battle/UnitSet.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::Vec3;

TEST(UnitTableContent, EverySheetRowHasOneValidTemplateEntry) {
    UnitTable table;
    std::vector<UnitTableProblem> problems;
    ASSERT_TRUE(UnitTemplates::Load(table, UnitTemplates::DefaultPath(), &problems));
    for (const auto& p : problems) ADD_FAILURE() << p.file << " '" << p.kind << "': " << p.message;
    const auto& rows = SheetLibrary::Instance().Sheets().unit->dataArray;
    ASSERT_FALSE(rows.empty());
    std::set<std::string> sheetKeys;
    for (const auto& row : rows) {
        sheetKeys.insert(row.key);
        const UnitTemplateDef* def = table.Unit(row.key);
        ASSERT_NE(def, nullptr) << row.key;
        auto controller = engine::AnimatorController::FromAssets(def->anim);
        ASSERT_NE(controller, nullptr) << row.key;
        EXPECT_FALSE(def->attackTriggers.empty()) << row.key;
        for (const auto& trigger : def->attackTriggers) {
            EXPECT_NE(controller->StateForTrigger(trigger), nullptr) << row.key << " " << trigger;
        }
        // Flyers by the sheet fly by the table, with a lift for the renderer.
        if (row.slottype == ToInt(SLOTTYPE::AIR)) {
            EXPECT_EQ(def->move, "Fly") << row.key;
            EXPECT_GT(def->visual.flyHeight, 0) << row.key;
        }
    }
    EXPECT_EQ(table.units.size(), rows.size());
    for (const auto& u : table.units) EXPECT_TRUE(sheetKeys.count(u.key)) << u.key << " has no sheet row";
    // Every attack event the combat code listens for is within its clip.
    for (const auto& u : table.units) {
        auto controller = engine::AnimatorController::FromAssets(u.anim);
        if (!controller) continue;
        for (const auto& clip : controller->animationClips) {
            for (const auto& e : clip.events) EXPECT_LE(e.time, clip.length) << u.anim << "/" << clip.name;
        }
    }
}

class ShippedBoardTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(5);
        keys = UnitTemplates::RegisterAll();
        objs = BoardBuilder::Build();
        Step();  // cells build their rings
        objs.indexer->AddGridSlot();
    }
    GameObject* MakeTemplate(const std::string& key) {
        const engine::Prefab* p = engine::Prefabs::Get(key);
        return p ? engine::Instantiate(*p) : nullptr;
    }
    std::vector<std::string> keys;
    BoardObjects objs;
};

TEST_F(ShippedBoardTest, TemplatesCarryTheirComponentsAndStayInactive) {
    ASSERT_EQ(keys.size(), SheetLibrary::Instance().Sheets().unit->dataArray.size());
    for (const auto& key : keys) {
        GameObject* t = MakeTemplate(key);
        ASSERT_NE(t, nullptr) << key;
        EXPECT_FALSE(t->activeSelf()) << key;
        auto* info = t->GetComponent<HeroInfo>();
        ASSERT_NE(info, nullptr) << key;
        EXPECT_EQ(info->unitKey, key);
        EXPECT_NE(info->unitGroup, nullptr);
        ASSERT_TRUE(info->unitPosTemplate) << key;
        EXPECT_GE(info->unitPosTemplate->transform()->childCount(), HeroInfo::UnitCount(info->type, 99))
            << key;
        EXPECT_EQ(t->GetComponent<HeroAbillity>()->state.size(), 8u);
        EXPECT_NE(t->GetComponent<HeroStateControl>(), nullptr);
        EXPECT_NE(t->GetComponent<HeroMoveControl>(), nullptr);
        // With the art a figure that plays the body's animator; without it a lettered shape.
        if (engine::Art::Available()) {
            auto* figure = t->GetComponentInChildren<engine::SpriteRenderer>(true);
            ASSERT_NE(figure, nullptr) << key;
            EXPECT_NE(figure->flipbook, nullptr) << key;
            EXPECT_EQ(figure->animator.get(), t->GetComponent<engine::Animator>()) << key;
            EXPECT_NE(info->heroImg, nullptr) << key;
        } else {
            auto* shape = t->GetComponentInChildren<engine::ShapeRenderer>(true);
            ASSERT_NE(shape, nullptr) << key;
            EXPECT_FALSE(shape->glyph.empty()) << key;
        }
    }
}

TEST_F(ShippedBoardTest, FieldsHaveTwentyOneColumnsByFourteenLines) {
    const int cells = BoardBuilder::kColumns * BoardBuilder::kLines;
    ASSERT_EQ(objs.indexer->gridListPlayer.size(), size_t(cells));
    ASSERT_EQ(objs.indexer->gridListEnemy.size(), size_t(cells));
    for (int i = 0; i < cells; ++i) {
        int line = i / BoardBuilder::kColumns, col = i % BoardBuilder::kColumns;
        EXPECT_EQ(objs.indexer->gridListPlayer[size_t(i)]->pos,
                  BoardBuilder::FieldCellPosition(true, line, col));
        EXPECT_EQ(objs.indexer->gridListEnemy[size_t(i)]->pos,
                  BoardBuilder::FieldCellPosition(false, line, col));
    }
    // 7 + 6 + 7 + 6 + 7 squad cells, the same indices on both sides.
    EXPECT_EQ(objs.indexer->canRocateGridList.size(), 33u);
}

// The fixed enemy cells of the stage armies: five board rows of squad centres.
TEST_F(ShippedBoardTest, EnemyArmyCellsAreSquadCentresWithRoomForTheSquad) {
    const int rows[5][2] = {{22, 40}, {86, 101}, {148, 166}, {212, 227}, {274, 292}};
    std::set<int> placeable(objs.indexer->canRocateGridList.begin(), objs.indexer->canRocateGridList.end());
    for (int r = 0; r < 5; ++r) {
        for (int idx = rows[r][0]; idx <= rows[r][1]; idx += 3) {
            EXPECT_TRUE(placeable.count(idx)) << idx;
            GridSlot* c = objs.indexer->gridListEnemy[size_t(idx)].get();
            EXPECT_EQ(idx / BoardBuilder::kColumns, 3 * r + 1) << idx;
            // Radius 1 reaches the squad's whole 3 x 3 block (clipped at the field's back line).
            EXPECT_GE(c->nearGridArray.size(), r == 4 ? 6u : 9u) << idx;
        }
    }
    EXPECT_EQ(placeable.size(), 33u);
}

TEST_F(ShippedBoardTest, RingsOfAnOpenCell) {
    // Line 2, column 10 of the player's field lies between two board rows.
    GridSlot* c = objs.indexer->gridListPlayer[size_t(2 * BoardBuilder::kColumns + 10)].get();
    EXPECT_GE(c->nearGridArray.size(), 9u);
    EXPECT_GT(c->nearGridArray2.size(), c->nearGridArray.size());
    for (auto& n : c->nearGridArray) EXPECT_LE(MathManager::Distance2D(n->pos, c->pos), 2.5f);
}

// The rings as two overlap queries give them (radius 1 and 2, self apart, each cell once, then the
// cell itself): what InitGrid's single query must keep, cell for cell and in order.
std::vector<GridSlot*> QueriedRing(const GridSlot& cell, float radius) {
    std::vector<GridSlot*> ring;
    for (engine::Collider* c : engine::Physics::OverlapSphere(cell.pos, radius, GridSlot::kGridMask)) {
        if (Vec3::Distance(c->transform()->position(), cell.pos) <= 0.1f) continue;
        auto* slot = c->GetComponent<GridSlot>();
        if (slot && std::find(ring.begin(), ring.end(), slot) == ring.end()) ring.push_back(slot);
    }
    if (std::find(ring.begin(), ring.end(), &cell) == ring.end())
        ring.push_back(const_cast<GridSlot*>(&cell));
    return ring;
}

std::vector<GridSlot*> Raw(const std::vector<engine::Ref<GridSlot>>& ring) {
    std::vector<GridSlot*> out;
    for (const auto& r : ring) out.push_back(r.get());
    return out;
}

TEST_F(ShippedBoardTest, RingsAreWhatTwoQueriesFind) {
    // Every field cell and the cells of an active castle, squad cells with their grown boxes.
    objs.castles[0]->SetActive(true);
    Step();
    std::vector<GridSlot*> cells;
    for (const auto& c : objs.indexer->gridListPlayer) cells.push_back(c.get());
    for (const auto& c : objs.indexer->gridListEnemy) cells.push_back(c.get());
    for (GridSlot* c : objs.castles[0]->GetComponentsInChildren<GridSlot>()) cells.push_back(c);
    ASSERT_GT(cells.size(), size_t(2 * BoardBuilder::kColumns * BoardBuilder::kLines));
    for (GridSlot* c : cells) {
        std::vector<GridSlot*> inner = QueriedRing(*c, 1.0f), outer = QueriedRing(*c, 2.0f);
        c->InitGrid();
        ASSERT_EQ(Raw(c->nearGridArray), inner) << c->pos.x << "," << c->pos.z;
        ASSERT_EQ(Raw(c->nearGridArray2), outer) << c->pos.x << "," << c->pos.z;
    }
}

// Every ring of the shipped board as the game builds it, against scans of every collider replayed in
// the game's order with the boxes grown between builds as the game grows them: the fields at their
// first step, then each race castle as it is shown and numbered, and the opponent's copy of it.
class ShippedBoardRingsTest : public enginetest::EngineTest {
  protected:
    static std::vector<GridSlot*> CellsUnder(GameObject* root) {
        return root->GetComponentsInChildren<GridSlot>(true);
    }
    // Shows a castle (its cells build their rings as they start) and numbers it as the game does;
    // then checks every ring of it against the replay of those builds.
    void ShowAndCheck(GameObject* castle, bool isPlayer) {
        std::vector<GridSlot*> cells = CellsUnder(castle);
        ASSERT_FALSE(cells.empty());
        ringref::Sizes before = ringref::BoxSizes(cells);
        castle->SetActive(true);
        Step();
        if (isPlayer)
            objs.indexer->UpdateCastleGrid(castle);
        else
            objs.indexer->UpdateEnemyCastleGrid(castle);
        ringref::Restore(before);
        std::vector<GridSlot*> builds = ringref::ByCreation(cells);
        for (GridSlot* c : castle->GetComponentsInChildren<GridSlot>()) builds.push_back(c);
        ringref::ExpectRings(cells, ringref::Replay(builds));
    }
    BoardObjects objs;
};

TEST_F(ShippedBoardRingsTest, EveryRingIsWhatScansOfEveryColliderFind) {
    objs = BoardBuilder::Build();
    std::vector<GridSlot*> field = CellsUnder(objs.gridPlayerHead);
    for (GridSlot* c : CellsUnder(objs.gridEnemyHead)) field.push_back(c);
    ASSERT_EQ(field.size(), size_t(2 * BoardBuilder::kColumns * BoardBuilder::kLines));
    ringref::Sizes before = ringref::BoxSizes(field);
    Step();
    ringref::Restore(before);
    const auto fieldRings = ringref::Replay(ringref::ByCreation(field));
    ringref::ExpectRings(field, fieldRings);
    objs.indexer->AddGridSlot();
    for (size_t i = 0; i < objs.castles.size(); ++i) {
        SCOPED_TRACE(BoardBuilder::kCastleKeys[i]);
        ShowAndCheck(objs.castles[i], true);
        // The opponent's copy of the castle, with the boxes its source grew, at the enemy's anchor.
        GameObject* copy = engine::Instantiate(*objs.castles[i], objs.playerCastleRootEnemy->transform());
        copy->transform()->SetLocalPosition(Vec3{});
        copy->transform()->SetLocalRotation(engine::Quat{});
        copy->SetActive(false);
        ShowAndCheck(copy, false);
        // The field's rings stay as they were built.
        ringref::ExpectRings(field, fieldRings);
        engine::Destroy(copy);
        objs.castles[i]->SetActive(false);
        Step();
    }
}

TEST_F(ShippedBoardTest, CastlesNumberTheirSquadCellsFrom1000) {
    for (size_t i = 0; i < objs.castles.size(); ++i) {
        objs.castles[i]->SetActive(true);
        Step();
        objs.indexer->UpdateCastleGrid(objs.castles[i]);
        auto& slots = objs.indexer->canRocateGridListCastle;
        ASSERT_EQ(int(slots.size()), BoardBuilder::kCastleSlots[i]) << BoardBuilder::kCastleKeys[i];
        for (size_t k = 0; k < slots.size(); ++k) {
            EXPECT_EQ(slots[k]->idx, 1000 + int(k));
            EXPECT_TRUE(slots[k]->isCastle);
            // Behind the player's field.
            EXPECT_GT(slots[k]->pos.z, BoardBuilder::kFrontZ + BoardBuilder::kLines);
        }
        objs.castles[i]->SetActive(false);
    }
}

TEST_F(ShippedBoardTest, SquadsOfRealTemplatesSpreadOverTheirBlock) {
    GameObject* t = MakeTemplate(keys.front());
    auto* info = t->GetComponent<HeroInfo>();
    Unit u;
    u.unitKey = info->unitKey;
    u.gridIdx = 86;
    u.grade = 5;
    GameObject* root = info->GenerateUnits(u, *t, false);
    ASSERT_NE(root, nullptr);
    std::set<GridSlot*> taken;
    for (auto* child : root->transform()->children()) {
        GridSlot* cell = child->gameObject()->GetComponent<HeroMoveControl>()->curGridSlot.get();
        ASSERT_NE(cell, nullptr);
        taken.insert(cell);
    }
    EXPECT_EQ(taken.size(), root->transform()->children().size());
}

}  // namespace

namespace {

// The positions of every body's target, in body order, on a freshly built full board.
std::vector<engine::Vec3> TargetsOfAFullBoard(uint32_t seed) {
    engine::Engine eng;
    FullBoard full = FullBoard::Build(eng, seed);
    std::vector<engine::Vec3> out;
    for (auto* body : full.playerBodies) {
        auto* t = TargetFinder::DetectTarget(
            DetectInfo(50, false, false, false, true, false, FINDFIRST::GROUND), body, true);
        out.push_back(t ? t->transform()->position() : engine::Vec3{999, 999, 999});
    }
    // One random draw per enemy body, as the side-wide skills do.
    for (size_t i = 0; i < full.enemyBodies.size(); ++i) {
        GameObject* t = TargetFinder::FindRandomTarget(true);
        out.push_back(t ? t->transform()->position() : engine::Vec3{999, 999, 999});
    }
    engine::Prefabs::Clear();
    return out;
}

TEST(FullBoardScenario, SameSeedSameTargets) {
    auto a = TargetsOfAFullBoard(9);
    auto b = TargetsOfAFullBoard(9);
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(a, b);
    // Every search on the full board finds something.
    for (const auto& p : a) EXPECT_NE(p, (engine::Vec3{999, 999, 999}));
}

}  // namespace
