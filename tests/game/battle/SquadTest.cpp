// Squads: sizes by group type and grade, generation on field and castle cells, moving, first cells.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "game/battle/CharactorManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ZRGameManager.h"

using namespace legion;

namespace battletest {
namespace {

using GT = HeroInfo::GroupType;

// One row of the size table: a squad of this type at this grade has this many bodies.
struct SizeCase {
    GT type;
    int grade;
    int bodies;
};

TEST(SquadSize, ByGroupTypeAndGrade) {
    // The rows sit on both sides of each step: a normal squad grows at grades 3 and 5 and then
    // stays at 5 bodies even at grade 9, a third-type squad grows only at 5, and a lone unit does
    // not grow.
    const SizeCase cases[] = {
        {GT::GroupTypeAlone, 1, 1},  {GT::GroupTypeAlone, 7, 1},  {GT::GroupTypeNormal, 1, 3},
        {GT::GroupTypeNormal, 2, 3}, {GT::GroupTypeNormal, 3, 4}, {GT::GroupTypeNormal, 4, 4},
        {GT::GroupTypeNormal, 5, 5}, {GT::GroupTypeNormal, 9, 5}, {GT::GroupTypeThird, 1, 2},
        {GT::GroupTypeThird, 4, 2},  {GT::GroupTypeThird, 5, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeroInfo::UnitCount(c.type, c.grade), c.bodies) << int(c.type) << " grade " << c.grade;
    }
}

class SquadTest : public BoardTest {
  protected:
    // The board comes first; the managers are then added to one shared object. Tests reach the
    // formations through `save` and the mode flags through `flow`.
    void SetUp() override {
        BoardTest::SetUp();
        GameObject* mgr = GameObject::Create("Managers");
        save = mgr->AddComponent<SaveManager>();
        flow = mgr->AddComponent<ZRGameManager>();
    }
    SaveManager* save = nullptr;
    ZRGameManager* flow = nullptr;
};

TEST_F(SquadTest, NormalSquadGrowsWithGradeAndForceCountOverridesIt) {
    GameObject* tmpl = Template("Spear", GT::GroupTypeNormal);
    auto* info = tmpl->GetComponent<HeroInfo>();
    // The grade comes from the spawned Unit, not from the template, so one template can give
    // squads of 3, 4 and 5 bodies.
    EXPECT_EQ(Bodies(info->GenerateUnits(Spawn(8, 2), *tmpl, true)).size(), 3u);
    EXPECT_EQ(Bodies(info->GenerateUnits(Spawn(8, 4), *tmpl, true)).size(), 4u);
    EXPECT_EQ(Bodies(info->GenerateUnits(Spawn(8, 5), *tmpl, true)).size(), 5u);
    // Set on the template and kept for later calls: the same grade 5 that gave five bodies above
    // now gives one.
    info->forceCount = 1;
    EXPECT_EQ(Bodies(info->GenerateUnits(Spawn(8, 5), *tmpl, true)).size(), 1u);
    // GetUnitCount reads the hero's own grade and ignores forceCount.
    info->heroEnhGrade = 5;
    EXPECT_EQ(info->GetUnitCount(), 5);
}

TEST_F(SquadTest, BodiesCarrySideGradeLevelItemsAndStatPoints) {
    GameObject* tmpl = Template("Spear", GT::GroupTypeThird);
    // Cell 8, grade 3, level 7; each value is looked for again on the squad or its bodies below.
    Unit u = Spawn(8, 3, 7);
    u.curItem0 = 4;
    u.curItem2 = 9;
    std::vector<int> points{1, 2, 3, 4, 5, 6, 7, 8};
    // The side flag is false, so index 8 must resolve in the enemy's cell list, and the bodies
    // must get the enemy tag and layer.
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(u, *tmpl, false, &points);
    ASSERT_NE(root, nullptr);
    auto* set = root->GetComponent<UnitSet>();
    EXPECT_EQ(set->centerGrid.get(), board->gridListEnemy[8].get());
    EXPECT_FALSE(set->isPlayer);
    EXPECT_EQ(set->curHeroInfo.get(), tmpl->GetComponent<HeroInfo>());
    EXPECT_EQ(set->cur.lv, 7);
    for (GameObject* body : Bodies(root)) {
        EXPECT_TRUE(body->activeSelf());
        EXPECT_EQ(body->tag(), "EnemyHero");
        EXPECT_EQ(body->layer, engine::layers::kEnemy);
        // Enemy bodies keep the unturned rotation; the player's bodies are the ones turned round,
        // as the next test checks.
        EXPECT_EQ(body->transform()->localRotation(), engine::Quat::identity());
        EXPECT_FALSE(body->GetComponent<HeroStateControl>()->isPlayer);
        EXPECT_EQ(body->GetComponent<HeroInfo>()->heroEnhGrade, 3);
        EXPECT_EQ(body->GetComponent<HeroInfo>()->unitLv, 7);
        EXPECT_EQ(body->GetComponent<HeroItem>()->curItem0, 4);
        EXPECT_EQ(body->GetComponent<HeroItem>()->curItem2, 9);
        // Points given before the body first wakes survive its wake-up.
        EXPECT_EQ(body->GetComponent<HeroAbillity>()->state, points);
    }
}

TEST_F(SquadTest, PlayerBodiesFaceTheEnemyAndPvPGivesLevelOne) {
    // Set before the squad is generated, because the level is fixed on the bodies then: level 9 is
    // asked for and level 1 must come out.
    flow->isPvPMode = true;
    GameObject* tmpl = Template("Spear", GT::GroupTypeNormal);
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(11, 1, 9), *tmpl, true);
    for (GameObject* body : Bodies(root)) {
        EXPECT_EQ(body->tag(), "PlayerHero");
        EXPECT_EQ(body->layer, engine::layers::kPlayer);
        Vec3 fwd = body->transform()->forward();
        // The player's bodies look down the negative z axis, towards the enemy; the tolerance
        // covers rounding in the rotation.
        EXPECT_NEAR(fwd.z, -1, 1e-5);
        EXPECT_EQ(body->GetComponent<HeroInfo>()->unitLv, 1);
    }
}

TEST_F(SquadTest, BodiesTakeTheCellsUnderTheirPlaces) {
    GameObject* tmpl = Template("Spear", GT::GroupTypeNormal);
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8, 1), *tmpl, true);
    auto bodies = Bodies(root);
    ASSERT_EQ(bodies.size(), 3u);
    // Offsets (0,0), (-1,0), (1,0) from cell 8 land on cells 8, 7 and 9.
    const int expected[] = {8, 7, 9};
    for (size_t i = 0; i < 3; ++i) {
        GridSlot* cell = bodies[i]->GetComponent<HeroMoveControl>()->curGridSlot.get();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->idx, expected[i]);
        // The link holds both ways: the body knows its cell and the cell knows its body. A ground
        // unit leaves the air place empty.
        EXPECT_EQ(cell->curUnit.get(), bodies[i]);
        EXPECT_EQ(cell->curUnitAir.get(), nullptr);
        // The body stands exactly on the cell's position, not merely near it.
        EXPECT_EQ(bodies[i]->transform()->position(), cell->transform()->position());
    }
}

TEST_F(SquadTest, BoxColliderSpansTheBodies) {
    GameObject* alone = Template("Golem", GT::GroupTypeAlone);
    GameObject* root = alone->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8), *alone, true);
    auto* box = root->GetComponent<engine::BoxCollider>();
    EXPECT_EQ(box->center.get(), (Vec3{0, 1, 0}));
    // The box is the spread of the body places plus 1.2. One body has no spread, which leaves 1.2;
    // the five bodies below spread over 2 on both axes, which gives 3.2.
    EXPECT_FLOAT_EQ(box->size->x, 1.2f);
    EXPECT_FLOAT_EQ(box->size->y, 2);
    EXPECT_FLOAT_EQ(box->size->z, 1.2f);
    EXPECT_EQ(root->transform()->position(), board->gridListPlayer[8]->pos);

    GameObject* five = Template("Spear", GT::GroupTypeNormal);
    root = five->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8, 5), *five, true);
    box = root->GetComponent<engine::BoxCollider>();
    EXPECT_FLOAT_EQ(box->size->x, 2 + 1.2f);
    EXPECT_FLOAT_EQ(box->size->z, 2 + 1.2f);
}

// Indices from 1000 on count through the castle's placeable cells, so 1000 is entry 0 and 1003
// entry 3. Lower ones index the field list of the squad's side.
TEST_F(SquadTest, CellIndicesResolveOnFieldAndCastle) {
    GameObject* tmpl = Template("Golem", GT::GroupTypeAlone);
    auto* info = tmpl->GetComponent<HeroInfo>();
    GameObject* root = info->GenerateUnits(Spawn(1000), *tmpl, true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<UnitSet>()->centerGrid.get(), board->canRocateGridListCastle[0].get());
    root = info->GenerateUnits(Spawn(1003), *tmpl, true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<UnitSet>()->centerGrid->idx, 1003);

    // Counted after the two good squads, so any root left over from a refused call would show as a
    // difference.
    int before = int(engine::FindObjectsOfType<UnitSet>().size());
    EXPECT_EQ(info->GenerateUnits(Spawn(1004), *tmpl, true), nullptr);   // beyond the placeable cells
    EXPECT_EQ(info->GenerateUnits(Spawn(1000), *tmpl, false), nullptr);  // no opponent castle loaded
    // The first index past the field: valid ones end at kCols * kLines - 1.
    EXPECT_EQ(info->GenerateUnits(Spawn(kCols * kLines), *tmpl, true), nullptr);
    EXPECT_EQ(info->GenerateUnits(Spawn(-1), *tmpl, false), nullptr);
    EXPECT_EQ(int(engine::FindObjectsOfType<UnitSet>().size()), before);  // nothing left behind
}

TEST_F(SquadTest, FixedCellReplacesTheIndex) {
    GameObject* tmpl = Template("Golem", GT::GroupTypeAlone);
    GridSlot* fixed = board->gridListEnemy[20].get();
    // Index 0 would be a valid cell as well, so the result shows that the given cell wins over the
    // index.
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(0), *tmpl, false, nullptr, fixed);
    EXPECT_EQ(root->GetComponent<UnitSet>()->centerGrid.get(), fixed);
}

TEST_F(SquadTest, FlyerHoldsBothPlacesAndPreviewTakesNone) {
    GameObject* flyer = Template("Wyvern", GT::GroupTypeAlone);
    // Set on the template before generation, so that the bodies already have it when they choose
    // their cells.
    flyer->GetComponent<HeroAbillity>()->slotType = SLOTTYPE::AIR;
    GameObject* root = flyer->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8), *flyer, true);
    GameObject* body = Bodies(root)[0];
    GridSlot* cell = board->gridListPlayer[8].get();
    EXPECT_EQ(body->GetComponent<HeroMoveControl>()->heroMoveType,
              HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_FLY);
    // A flyer fills the ground place as well as the air place of its cell, whereas a ground unit
    // fills only the first.
    EXPECT_EQ(cell->curUnit.get(), body);
    EXPECT_EQ(cell->curUnitAir.get(), body);
    EXPECT_EQ(root->GetComponent<UnitSet>()->slotType, SLOTTYPE::AIR);

    GameObject* prev = Template("Preview", GT::GroupTypeAlone);
    // A preview body is generated like any other but must not mark its cell as taken, or it would
    // block real units.
    prev->GetComponent<HeroStateControl>()->isPrev = true;
    prev->GetComponent<HeroInfo>()->GenerateUnits(Spawn(11), *prev, true);
    EXPECT_EQ(board->gridListPlayer[11]->curUnit.get(), nullptr);
}

TEST_F(SquadTest, BodyFarFromEveryCellKeepsItsPlace) {
    GameObject* tmpl = Template("Lost", GT::GroupTypeAlone);
    // Copied directly instead of through GenerateUnits, which would put the body on a board cell;
    // here it must start out of reach of all of them.
    GameObject* body = engine::Instantiate(*tmpl, Vec3{50, 0, 50}, engine::Quat::identity());
    body->SetActive(true);
    auto* move = body->GetComponent<HeroMoveControl>();
    move->InitStartPos();
    EXPECT_EQ(move->curGridSlot.get(), nullptr);
    EXPECT_EQ(body->transform()->position(), (Vec3{50, 0, 50}));
    // Without a current cell there is nothing to search from, so the answer is null and callers
    // have to allow for it.
    EXPECT_EQ(move->FindNextGrid(Vec3{0, 0, 1}), nullptr);
}

TEST_F(SquadTest, MoveTypeChoosesTheNextCellSearch) {
    GameObject* tmpl = Template("Walker", GT::GroupTypeAlone);
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8), *tmpl, true);
    auto* move = Bodies(root)[0]->GetComponent<HeroMoveControl>();
    // Cells are numbered row by row, so one step along z adds kCols to the index.
    EXPECT_EQ(move->FindNextGrid(Vec3{0, 0, 1})->idx, 8 + kCols);
    // Same body, cell and direction as before; only the move type differs, and a holding unit gets
    // no next cell.
    move->heroMoveType = HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_HOLD;
    EXPECT_EQ(move->FindNextGrid(Vec3{0, 0, 1}), nullptr);
}

TEST_F(SquadTest, RepostionRebuildsOnTheNewCellAndRecordsTheFormation) {
    GameObject* tmpl = Template("Golem", GT::GroupTypeAlone);
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8), *tmpl, true);
    auto* set = root->GetComponent<UnitSet>();
    set->unitIdx = 42;
    // The formation is keyed by cell and holds the hero key, so this call stores 42 under 8. The
    // squad carries the same key in unitIdx, which the move needs to write the new entry.
    save->SaveCurRocateIdx(42, 8);
    GridSlot* target = board->gridListPlayer[11].get();
    // Kept only to ask whether it is alive after the move; it must not be dereferenced then.
    GameObject* oldBody = Bodies(root)[0];

    set->Repostion(target);
    // The squad root survives the move, while its bodies are destroyed and made anew.
    EXPECT_FALSE(engine::IsAlive(oldBody));
    EXPECT_EQ(set->centerGrid.get(), target);
    EXPECT_EQ(root->transform()->position(), target->pos);
    auto& formation = save->GetCurRocateIdx();
    // The old entry must go as the new one is written, or hero 42 would stand on two cells.
    EXPECT_FALSE(formation.ContainsKey(8));
    ASSERT_TRUE(formation.ContainsKey(11));
    EXPECT_EQ(formation[11], 42);
    auto* box = root->GetComponent<engine::BoxCollider>();
    // After a move the box is 3 by 3 whatever the number of bodies; a freshly generated lone unit
    // has 1.2.
    EXPECT_FLOAT_EQ(box->size->x, 3);
    EXPECT_FLOAT_EQ(box->size->z, 3);
    auto bodies = Bodies(root);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->tag(), "PlayerHero");
    // The new body took its cell when it became active.
    EXPECT_EQ(target->curUnit.get(), bodies[0]);
}

TEST_F(SquadTest, RepostionInArenaUsesTheArenaFormation) {
    // The mode decides which formation the move writes to, so it is set before anything is placed.
    flow->isArenaMode = true;
    GameObject* tmpl = Template("Spear", GT::GroupTypeNormal);
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8, 3), *tmpl, true);
    auto* set = root->GetComponent<UnitSet>();
    set->unitIdx = 5;
    save->SaveCurRocateIdxArena(5, 8);
    set->Repostion(board->gridListPlayer[11].get());
    // The rebuild keeps the grade: a normal squad of grade 3 has four bodies again.
    EXPECT_EQ(Bodies(root).size(), 4u);
    EXPECT_FALSE(save->unitRocatelistArena.ContainsKey(8));
    EXPECT_TRUE(save->unitRocatelistArena.ContainsKey(11));
    // The ordinary formation must stay untouched by an arena move.
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
}

// ---- Castle rebuild pruning ---------------------------------------------------------------------

TEST_F(SquadTest, CastleRebuildTakesOffSquadsBeyondTheCastleAndAfterTheTenth) {
    GameObject* tmpl = Template("Golem", GT::GroupTypeAlone);
    auto* info = tmpl->GetComponent<HeroInfo>();
    // Places a squad and enters it everywhere the pruning looks: the key on the squad, the board's
    // table from hero key to squad, and the saved formation from cell to hero key.
    auto place = [&](int heroKey, int cell) {
        GameObject* root = info->GenerateUnits(Spawn(cell), *tmpl, true);
        ASSERT_NE(root, nullptr) << cell;
        root->GetComponent<UnitSet>()->unitIdx = heroKey;
        board->curRocateHeroPlayer[heroKey] = root;
        save->SaveCurRocateIdx(heroKey, cell);
    };
    // Eleven field squads, one on castle cell 1003.
    for (int k = 0; k < kCols * 2 - 3; ++k) place(k + 1, k);
    // Placed last, so it is also the last entry of the formation. It must go because its cell is
    // gone, before the limit of ten is applied to the rest.
    place(99, 1003);
    ASSERT_EQ(save->GetCurRocateIdx().Count(), 12u);
    GameObject* onCastle = board->curRocateHeroPlayer[99].get();

    // The new castle has one placeable cell less: 1003 is gone.
    board->canRocateGridListCastle[3]->canRocate = false;
    // Twelve squads go in. The one on 1003 falls with its cell, which leaves eleven, and the limit
    // of ten then takes off hero 11.
    board->UpdateCastleGrid(castle);
    EXPECT_EQ(board->canRocateGridListCastle.size(), 3u);
    EXPECT_FALSE(engine::IsAlive(onCastle));
    EXPECT_FALSE(board->curRocateHeroPlayer.ContainsKey(99));
    // Of the eleven left, the first ten in formation order stay.
    auto& formation = save->GetCurRocateIdx();
    EXPECT_EQ(formation.Count(), 10u);
    EXPECT_FALSE(board->curRocateHeroPlayer.ContainsKey(11));
    EXPECT_TRUE(board->curRocateHeroPlayer.ContainsKey(10));
    EXPECT_FALSE(formation.ContainsKey(1003));
    // This key is a cell, not a hero: hero k stands on cell k - 1, so cell 10 belonged to hero 11.
    // Hero 10, on cell 9, stays.
    EXPECT_FALSE(formation.ContainsKey(10));
}

TEST_F(SquadTest, RemovingAHeroReportsItsCellOrMinusOne) {
    // A hero that was never placed gives -1, which cannot be mistaken for a cell.
    EXPECT_EQ(board->RemoveCurRocateHero(7), -1);
    GameObject* tmpl = Template("Golem", GT::GroupTypeAlone);
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(1001), *tmpl, true);
    board->curRocateHeroPlayer[7] = root;
    save->SaveCurRocateIdx(7, 1001);
    // Even with its cell object gone the squad leaves the formation.
    engine::Destroy(board->canRocateGridListCastle[1]->gameObject());
    // The cell number can still be reported, since the formation entry made above holds it without
    // the cell object.
    EXPECT_EQ(board->RemoveCurRocateHero(7), 1001);
    EXPECT_FALSE(engine::IsAlive(root));
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
    EXPECT_FALSE(board->curRocateHeroPlayer.ContainsKey(7));
}

// ---- Battle lists -------------------------------------------------------------------------------

TEST_F(SquadTest, BattleListsCollectTaggedBodiesAndStayLive) {
    GameObject* mgr = GameObject::Create("Charactors");
    auto* chars = mgr->AddComponent<CharactorManager>();
    EXPECT_EQ(CharactorManager::instance.get(), chars);
    GameObject* tmpl = Template("Spear", GT::GroupTypeNormal);
    tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8), *tmpl, true);
    // Both squads use index 8, but each side has its own cells, so they do not compete for places.
    tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8), *tmpl, false);
    chars->CollectHeroes();
    // Taken by reference on purpose: a copy would miss the changes that this test makes and reads
    // back.
    auto& players = chars->GetHeroList(true);
    EXPECT_EQ(players.size(), 3u);
    EXPECT_EQ(chars->GetHeroList(false).size(), 3u);
    // IsLiving has two ways to say no: a body that still exists but is dying, and one whose object
    // has been destroyed.
    players.back()->GetComponent<HeroStateControl>()->isDying = true;
    EXPECT_FALSE(CharactorManager::IsLiving(players.back()));
    engine::Destroy(players.front().get());
    EXPECT_FALSE(CharactorManager::IsLiving(players.front()));
    // The list is the manager's own: appends are seen by holders.
    players.emplace_back(GameObject::Create("Summoned"));
    // Three bodies plus the new one: neither the dying nor the destroyed entry has been dropped,
    // so users of the list must test each entry with IsLiving.
    EXPECT_EQ(chars->GetHeroList(true).size(), 4u);
}

}  // namespace
}  // namespace battletest
