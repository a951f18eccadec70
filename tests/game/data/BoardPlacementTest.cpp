// Board placement: formation rebuild, random cells, summons and their keys, PvP opponents, slots and text.
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "game/battle/CastleElfObj.h"
#include "game/battle/CastleObj.h"
#include "game/battle/CastleUndeadObj.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/data/LegionFixture.h"
#include "game/flow/CastleManager.h"

using namespace legion;

namespace legiontest {
namespace {

// Placeable field cells of the board: 8 and 11; castle cells 1000 to 1003.
using PlacementTest = LegionTest;

// The formation maps a cell index to a hero key. Four entries go in and two survive: cell 11
// repeats the knight already kept at 8, and key 99 belongs to no owned hero.
TEST_F(PlacementTest, RebuildKeepsEachHerosFirstCellAndDropsHeroesNoLongerOwned) {
    int knight = legion->AddUnit("Knight");
    int archer = legion->AddUnit("Archer");
    SaveManager::RocateMap& f = save->GetCurRocateIdx();
    f[8] = knight;
    f[11] = knight;  // the same hero again
    f[1000] = archer;
    f[1001] = 99;  // sold long ago
    legion->ClearAndUpdateCurRocateHero();
    EXPECT_EQ(legion->CurRocateHeroPlayer().Count(), 2u);
    EXPECT_EQ(CellOf(knight), 8);
    EXPECT_EQ(CellOf(archer), 1000);
    EXPECT_EQ(f.Keys(), (std::vector<int>{8, 1000}));  // the removals stay in the formation
    // A second rebuild gives the same board, not a second set of squads.
    legion->ClearAndUpdateCurRocateHero();
    // The step runs before the children are counted, so squads replaced by the second rebuild are
    // no longer under playerHeros. What remains is one root for the knight and one for the archer.
    Step();
    EXPECT_EQ(legion->playerHeros->transform()->childCount(), 2);
}

TEST_F(PlacementTest, RandomPlacementTakesAFreeCellAndRecordsIt) {
    int knight = legion->AddUnit("Knight");
    int archer = legion->AddUnit("Archer");
    int wizard = legion->AddUnit("Wizard");
    UnitSet* a = legion->GenerateUnitRandomPos(knight, false);
    // The second draw must skip the cell the first one took. With only two candidates, the two
    // squads then fill both 8 and 11, which the refusal of the wizard below depends on.
    UnitSet* b = legion->GenerateUnitRandomPos(archer, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->centerGrid->idx, b->centerGrid->idx);
    EXPECT_EQ(save->GetCurRocateIdx()[a->centerGrid->idx], knight);
    EXPECT_EQ(a->unitIdx, knight);
    // Both placeable field cells are taken: nothing is placed and nothing recorded.
    EXPECT_EQ(legion->GenerateUnitRandomPos(wizard, false), nullptr);
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 2u);
    EXPECT_FALSE(legion->IsHeroRocated(wizard));
}

// The ground occupant of both cells stays empty here, so the refusal comes from curUnitAir alone.
// A summon placed beside a given cell follows a different rule and ignores air occupants.
TEST_F(PlacementTest, AnAirOccupantAloneBlocksARandomCell) {
    int knight = legion->AddUnit("Knight");
    board->gridListPlayer[8]->curUnitAir = GameObject::Create("Flyer");
    board->gridListPlayer[11]->curUnitAir = GameObject::Create("Flyer");
    EXPECT_EQ(legion->GenerateUnitRandomPos(knight, false), nullptr);
}

TEST_F(PlacementTest, SummonsTakeKeysThatHeroKeysNeverReach) {
    // AddUnit hands out this number as the next key. The summon counter below starts at 1000 and
    // the first summon is stored under base + 1001, so without the base it would land on this
    // hero's entry.
    save->severData.curHeroNum = 1001;  // a hero key where the old summon keys began
    int hero = legion->AddUnit("Knight");
    ASSERT_EQ(hero, 1001);
    legion->GenerateUnit(hero, 8);
    flow->curSpawnUnitCount = 1000;  // as at every battle start
    HeroInfo* imp = TemplateInfo("Imp");
    UnitSet* first = legion->GenerateSpawnUnitRandomPos(*imp, nullptr, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->centerGrid->idx, 11);  // the only free placeable cell
    // A summon carries two numbers that differ by one: unitIdx uses the counter before it advances
    // and the board key the counter after. The first squad has unitIdx base + 1000 and board key
    // base + 1001, the second base + 1001 and base + 1002.
    EXPECT_EQ(first->unitIdx, LegionManager::kSummonKeyBase + 1000);
    // Cells 8 and 11 are both taken now, so this summon is given a centre cell instead. The search
    // around a centre is not limited to placeable cells, or it would find nothing here.
    UnitSet* second = legion->GenerateSpawnUnitRandomPos(*imp, board->gridListPlayer[18], true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->unitIdx, LegionManager::kSummonKeyBase + 1001);
    auto& placed = legion->CurRocateHeroPlayer();
    EXPECT_EQ(placed.Keys(), (std::vector<int>{hero, LegionManager::kSummonKeyBase + 1001,
                                               LegionManager::kSummonKeyBase + 1002}));
    EXPECT_EQ(CellOf(hero), 8);  // the hero's squad keeps its entry
    EXPECT_TRUE(first->isSpawn);
    // Summons count against the slots while they live.
    EXPECT_FALSE(legion->CanRocate());
    // Every summoned body joins the battle list with a castle race component.
    for (engine::Transform* t : first->transform()->children()) {
        GameObject* body = t->gameObject();
        EXPECT_NE(body->GetComponent<CastleObj>(), nullptr);
        EXPECT_TRUE(body->GetComponent<HeroStateControl>()->isSpawn);
        EXPECT_NE(std::find(bodies->playerHeroList.begin(), bodies->playerHeroList.end(),
                            engine::Ref<GameObject>(body)),
                  bodies->playerHeroList.end());
    }
    // No hero key is handed out from the summon range.
    LogCapture log;
    // Once the hero counter reaches the base, AddUnit refuses with -1 and logs it, which keeps
    // hero keys and summon keys in separate ranges.
    save->severData.curHeroNum = LegionManager::kSummonKeyBase;
    EXPECT_EQ(legion->AddUnit("Archer"), -1);
    EXPECT_TRUE(log.Has("exhausted"));
}

TEST_F(PlacementTest, ASummonTakesNoHeroKeyAndNoFormationSlot) {
    int hero = legion->AddUnit("Knight");
    HeroInfo* imp = TemplateInfo("Imp");
    // The template is given the key of a real, owned hero. If the summon kept it, a later move
    // could write that hero into the formation, so both the squad and its bodies must hold -1.
    imp->heroKeyNum = hero;  // whatever key its template carries
    UnitSet* set = legion->GenerateSpawnUnitRandomPos(*imp, nullptr, true);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->cur.unitKeynum, -1);
    for (engine::Transform* t : set->transform()->children())
        EXPECT_EQ(t->gameObject()->GetComponent<HeroInfo>()->heroKeyNum, -1);
    // Moved to another cell it records nothing in the formation.
    set->Repostion(board->gridListPlayer[8]);
    // The knight is owned but was never placed, so any entry found here could only have come from
    // moving the summon.
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
}

TEST_F(PlacementTest, SummonedBodiesTakeTheRaceOfTheirSidesCastle) {
    auto* castles = GameObject::Create("Castles")->AddComponent<CastleManager>();
    castles->curCastle = 2;      // the castle in play, e.g. an arena run's pick
    // The two sides read different fields: curCastle 2 gives the player's bodies the elf
    // component, and enemyCastleIdx 3 gives the opponent's bodies the undead one. Distinct values
    // show that neither side takes the other's castle.
    legion->enemyCastleIdx = 3;  // the PvP opponent's
    UnitSet* mine = legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), nullptr, true);
    UnitSet* theirs = legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), nullptr, false);
    ASSERT_TRUE(mine && theirs);
    for (engine::Transform* t : mine->transform()->children()) {
        // Exactly one component is required, so a body that kept an earlier race component beside
        // the elf one would fail here.
        EXPECT_EQ(t->gameObject()->GetComponents<CastleObj>().size(), 1u);
        EXPECT_NE(t->gameObject()->GetComponent<CastleElfObj>(), nullptr);
    }
    for (engine::Transform* t : theirs->transform()->children())
        EXPECT_NE(t->gameObject()->GetComponent<CastleUndeadObj>(), nullptr);
}

TEST_F(PlacementTest, ASummonNextToACellIgnoresAirOccupants) {
    GridSlot* center = board->gridListPlayer[18];
    ASSERT_GT(center->nearGridArray.size(), 1u);
    GameObject* blocker = GameObject::Create("Blocker");
    // Every neighbour gets a ground occupant first, then the last one is reopened with an air
    // occupant only. That leaves a single acceptable cell, so the result can be compared exactly.
    for (auto& c : center->nearGridArray) c->curUnit = blocker;
    GridSlot* airOnly = center->nearGridArray.back();
    airOnly->curUnit = nullptr;
    airOnly->curUnitAir = blocker;
    UnitSet* set = legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), center, false);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->centerGrid.get(), airOnly);
    EXPECT_TRUE(legion->CurRocateHeroEnemy().ContainsKey(LegionManager::kSummonKeyBase + 1001));
    // With a ground occupant here too, no neighbour is left. The summon then returns null and does
    // not look for a cell elsewhere on the board.
    airOnly->curUnit = blocker;
    EXPECT_EQ(legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), center, false), nullptr);
}

// One squad is placed on each side, so each clear call has something to remove. Besides the board
// entries, the scene objects must go and cell 8 must be free again.
TEST_F(PlacementTest, ClearingASideDestroysItsSquads) {
    int knight = legion->AddUnit("Knight");
    legion->GenerateUnit(knight, 8);
    legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), nullptr, false);
    legion->ClearPlayerLegionData();
    legion->ClearEnemyLegionData();
    Step();
    EXPECT_EQ(legion->CurRocateHeroPlayer().Count(), 0u);
    EXPECT_EQ(legion->CurRocateHeroEnemy().Count(), 0u);
    EXPECT_EQ(legion->playerHeros->transform()->childCount(), 0);
    EXPECT_EQ(legion->enemyHeros->transform()->childCount(), 0);
    EXPECT_FALSE(board->gridListPlayer[8]->curUnit);
}

TEST_F(PlacementTest, InPvPModeOwnedSquadsStandAtLevelOne) {
    int knight = legion->AddUnit("Knight");
    Info(knight)->unitLv = 7;
    // The mode is set before the squad is generated, since the level is checked on the squad that
    // GenerateUnit builds. The hero's own level of 7 must not reach it.
    flow->isPvPMode = true;
    legion->GenerateUnit(knight, 8);
    auto* root = legion->CurRocateHeroPlayer().Find(knight)->get();
    EXPECT_EQ(root->GetComponent<UnitSet>()->cur.lv, 1);
}

// The numbers are placed squads, current slots and the slot limit. The suffix depends on slots
// reaching the limit and not on the board being full: 4 of 10 placed still shows it.
TEST(RocateUnitText, CountsPlacedSquadsAgainstSlots) {
    EXPECT_EQ(LegionManager::RocateUnitText("Placed", 2, 5, 10), "Placed 2 / 5");
    EXPECT_EQ(LegionManager::RocateUnitText("Placed", 4, 10, 10), "Placed 4 / 10 (Max)");
    EXPECT_EQ(LegionManager::RocateUnitText("Placed", 0, 3, 10), "Placed 0 / 3");
}

TEST_F(PlacementTest, TheCountTextFollowsPlacementsAndSlots) {
    GameObject* label = GameObject::Create("RocateText");
    legion->playerRocateText = label->AddComponent<engine::Text>();
    // The fixture starts with 3 slots, so a limit of 4 leaves room for exactly one more. The first
    // AddSlotCount reaches the limit and the second must change neither the save nor the text.
    legion->maxUnitCount = 4;
    int knight = legion->AddUnit("Knight");
    legion->GenerateUnit(knight, 8);
    const std::string term = engine::Localization::Get("CurRocate");
    EXPECT_EQ(legion->playerRocateText->text, term + " 1 / 3");

    legion->AddSlotCount();
    EXPECT_EQ(save->severData.unitCount, 4);
    EXPECT_EQ(legion->playerRocateText->text, term + " 1 / 4 (Max)");
    legion->AddSlotCount();  // at the limit: nothing changes
    EXPECT_EQ(save->severData.unitCount, 4);
    EXPECT_EQ(legion->playerRocateText->text, term + " 1 / 4 (Max)");
    legion->RemoveCurRocateHero(knight);
    EXPECT_EQ(legion->playerRocateText->text, term + " 0 / 4 (Max)");
}

// A PvP opponent's record with every kind of bad entry.
class OpponentTest : public LegionTest {
  protected:
    // The base set-up comes first because it provides the board used here. Four castle cells are
    // then made at x -3, 0, 3 and 6 and handed to the board as the opponent's castle.
    void SetUp() override {
        LegionTest::SetUp();
        GameObject* castle = GameObject::Create("EnemyCastle");
        for (int i = 0; i < 4; ++i)
            battletest::MakeCell(castle->transform(), engine::Vec3{float(3 * i - 3), 0, -12}, true);
        Step();
        board->UpdateEnemyCastleGrid(castle);
    }
    // The enemy board is keyed by position in the opponent's lists, not by hero key. The result is
    // null when the position was skipped or its root is gone.
    UnitSet* Squad(int position) {
        const engine::Ref<GameObject>* root = legion->CurRocateHeroEnemy().Find(position);
        return root && *root ? (*root)->GetComponent<UnitSet>() : nullptr;
    }
    // Reads the first body of the squad without a null check, so call it only for a position that
    // was placed.
    std::vector<int> BodyState(int position) {
        GameObject* body = Squad(position)->transform()->GetChild(0)->gameObject();
        return body->GetComponent<HeroAbillity>()->state;
    }
};

TEST_F(OpponentTest, BadEntriesOfAnOpponentsRecordAreSkippedOrClamped) {
    LogCapture log;
    const std::vector<HeroSaveStruct> heroes = {
        {"Knight", 30, 10, 2, 0, 5, -1, 9, R"({"target":[1,0,0,1,0,0,0,0]})"},
        {"Archer", 30, 11, 0, 0, -1, -1, -1, R"({"target":[1,1,1,1,1,1,1,1,1,1]})"},
        {"Wizard", 30, 12, 5000, 0, -1, -1, -1, R"({"target":[-4,2,0]})"},
        {"Ghost", 30, 13, 1, 0, -1, -1, -1, ""},
        {"Lich", 30, 14, 3, 0, -1, -1, -1, "garbage"},
        {"Archer", 30, 15, 3, 0, -1, -1, -1, ""},
        {"Lich", 30, 10, 3, 0, -1, -1, -1, ""},  // a second record of key 10
    };
    // The lists are read in pairs by position, ten heroes against eleven cells, so the last cell
    // has no hero. Key 14 comes twice: its first cell, -5, is refused, and the second try at 1003
    // still succeeds.
    const std::vector<int> heroKeys = {10, 11, 12, 13, 99, 14, 14, 10, 10, 15};
    const std::vector<int> cells = {8, 11, 1000, 1001, 1002, -5, 1003, 8, 500, 1001, 1002};
    // An opponent hero without saved points keeps the template's own list.
    legion->unitDB.Find("Archer")->get()->GetComponent<HeroAbillity>()->state = {0, 0, 0, 0, 2, 0, 0, 0};
    legion->LoadEnemyLegionData(heroes, heroKeys, cells);

    // Positions 3 and 4 fail on the hero (unknown kind, no record), and 5, 7 and 8 on the cell
    // (-5, 8 already taken, 500). Position 9 can use cell 1001 because the skipped Ghost never
    // occupied it.
    EXPECT_EQ(legion->CurRocateHeroEnemy().Keys(), (std::vector<int>{0, 1, 2, 6, 9}));
    EXPECT_EQ(BodyState(9), (std::vector<int>{0, 0, 0, 0, 2, 0, 0, 0}));
    ASSERT_NE(Squad(0), nullptr);
    // Two records share key 10. The first, the Knight, is used and the later Lich is ignored.
    EXPECT_EQ(Squad(0)->cur.unitKey, "Knight");
    EXPECT_EQ(Squad(0)->cur.lv, 1);
    EXPECT_EQ(Squad(0)->cur.curItem0, 5);
    EXPECT_EQ(Squad(0)->cur.curItem2, 9);
    EXPECT_EQ(Squad(0)->unitIdx, 0);
    EXPECT_FALSE(Squad(0)->isPlayer);
    // Two points fit within grade 2, so a valid list passes through unchanged.
    EXPECT_EQ(BodyState(0), (std::vector<int>{1, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Squad(1)->cur.grade, 1);
    EXPECT_EQ(BodyState(1), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));  // cut to 8, at most the grade
    EXPECT_EQ(Squad(2)->cur.grade, LegionManager::kMaxOpponentGrade);
    // The negative entry becomes 0, the 2 is kept, and the three entries are padded with zeros to
    // eight.
    EXPECT_EQ(BodyState(2), (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0}));
    // Text that does not parse gives eight zeros, unlike empty text, which leaves the template's
    // list in place as position 9 shows.
    EXPECT_EQ(BodyState(6), std::vector<int>(8, 0));
    EXPECT_EQ(Squad(6)->centerGrid->idx, 1003);
    for (const char* part : {"unknown kind", "no hero 99", "cell -5", "cell 500", "cell 8", "appears twice",
                             "do not parse", "instead of 8", "clamped", "heroes for"})
        EXPECT_TRUE(log.Has(part)) << part;
    // A new opponent replaces the old one.
    legion->LoadEnemyLegionData(heroes, {11}, {8});
    EXPECT_EQ(legion->CurRocateHeroEnemy().Keys(), (std::vector<int>{0}));
}

}  // namespace
}  // namespace legiontest
