// Enemy armies: single, arena, boss and raid figures, boss entries, fixed cells per row and stalled draws.
#include <gtest/gtest.h>

#include "game/flow/BossModeManager.h"
#include "game/flow/FlowFixture.h"

using namespace legion;

namespace flowtest {
namespace {

using ArmyTest = FlowTest;

struct SingleFigures {
    int stage;
    int unitCount;
    int averLv;
    int averGrade;
    int race;  // 0 Orc, 1 Elf (the test lists repeat Orc and Elf for Legion and Human)
};

// unitcountupcount 3 between 2 and 12 squads, perroundlvupcount 2, gradeupcount 10. The level adds
// each block's gain and the remainder's gain divided separately: stage 22 has 1 + 1 + 42/9 + 4/9 = 6
// (one division of the sum would give 7), stage 45 has 1 + 2 + 42/12 + 84/12 + 18/12 = 14 (not 15).
TEST_F(ArmyTest, SingleFiguresByStage) {
    const SingleFigures cases[] = {
        {0, 2, 1, 1, 0},   {1, 2, 2, 1, 0},   {20, 8, 6, 3, 0},  {21, 9, 6, 3, 1},   {22, 9, 6, 3, 1},
        {27, 11, 7, 3, 1}, {30, 12, 8, 4, 1}, {31, 12, 8, 4, 1}, {45, 12, 14, 5, 0}, {63, 12, 24, 7, 1},
    };
    for (const auto& c : cases) {
        spawn->MakeSpawnLavel(c.stage);
        EXPECT_EQ(spawn->unitCount, c.unitCount) << "stage " << c.stage;
        EXPECT_EQ(spawn->averLv, c.averLv) << "stage " << c.stage;
        EXPECT_EQ(spawn->averGrade, c.averGrade) << "stage " << c.stage;
        EXPECT_EQ(spawn->curEnemyUnitKey, c.race == 0 ? spawn->enemyUnitKeyOrc : spawn->enemyUnitKeyElf)
            << "stage " << c.stage;
    }
}

TEST_F(ArmyTest, SheetWithoutCountStepsStillGivesFigures) {
    auto sheet = *singleSheet;
    sheet.dataArray[0].unitcountupcount = 0;
    sheet.dataArray[0].gradeupcount = 0;
    spawn->singelStageData = std::make_shared<SingleStageReward>(sheet);
    legiontest::LogCapture logs;
    spawn->MakeSpawnLavel(0);
    EXPECT_EQ(spawn->unitCount, 2);
    EXPECT_EQ(spawn->averGrade, 1);
    spawn->MakeSpawnLavel(5);
    EXPECT_EQ(spawn->unitCount, 12);
    EXPECT_TRUE(logs.Has("gradeupcount"));
}

struct BossEntry {
    int stage;
    std::vector<std::string> bosses;
};

TEST_F(ArmyTest, BossesOnlyAtTheFrontierOfEverySeventhAndTwentyFirstStage) {
    const BossEntry cases[] = {
        {5, {}}, {6, {"BossOrc0"}}, {13, {"BossOrc1"}}, {20, {"BossOrc0", "BossOrc1"}}, {27, {"BossElf0"}},
    };
    for (const auto& c : cases) {
        AtStage(c.stage, c.stage);
        spawn->MakeSpawnGroup(c.stage);
        int b = static_cast<int>(c.bosses.size());
        for (int i = 0; i < b; ++i)
            EXPECT_EQ(EnemyAt(i), c.bosses[static_cast<size_t>(i)]) << "stage " << c.stage;
        // Drawn squads follow the bosses' positions.
        EXPECT_EQ(legion->CurRocateHeroEnemy().Count(), static_cast<size_t>(b + spawn->unitCount))
            << "stage " << c.stage;
        EXPECT_EQ(EnemyAt(b).rfind(spawn->curEnemyUnitKey == spawn->enemyUnitKeyOrc ? "Orc" : "Elf", 0), 0u)
            << "stage " << c.stage;

        // The same stage replayed below the frontier has none.
        AtStage(c.stage, c.stage + 1);
        spawn->MakeSpawnGroup(c.stage);
        EXPECT_EQ(EnemyAt(0).rfind("Boss", 0), std::string::npos) << "replay of stage " << c.stage;
        EXPECT_EQ(legion->CurRocateHeroEnemy().Count(), static_cast<size_t>(spawn->unitCount));
    }
}

TEST_F(ArmyTest, SquadsStandOnTheFixedCellsOfTheirRowInPlacingOrder) {
    const std::vector<std::vector<int>> expected = {{31, 25, 37, 28, 34, 22},
                                                    {98, 89, 86, 101, 92, 95},
                                                    {157, 160, 154, 151, 163, 166},
                                                    {212, 227, 215, 224, 218, 221},
                                                    {283, 277, 289, 280, 286, 274}};
    for (int row = 0; row < 5; ++row) {
        spawn->enemyUnitKeyOrc = {"Orc" + std::to_string(row)};
        spawn->BuildLists();
        AtStage(18, 19);  // eight squads of the Orc list
        spawn->MakeSpawnGroup(18);
        ASSERT_EQ(spawn->spawnList.size(), 6u) << "row " << row;  // a row holds six squads at most
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(spawn->spawnList[k].gridIdx, expected[row][k]);
        EXPECT_EQ(spawn->rowCount[static_cast<size_t>(row)], 6);
    }
}

TEST_F(ArmyTest, SquadsTakeTheArmyLevelAndGradeAndAnEnemyDescription) {
    AtStage(30, 31);
    spawn->MakeSpawnGroup(30);
    ASSERT_EQ(spawn->spawnList.size(), 12u);
    for (const Unit& u : spawn->spawnList) {
        EXPECT_EQ(u.lv, 8);
        EXPECT_EQ(u.grade, 4);
        EXPECT_EQ(u.unitKeynum, -1);
    }
    for (auto& [idx, root] : legion->CurRocateHeroEnemy()) {
        auto* set = root->GetComponent<UnitSet>();
        EXPECT_EQ(set->unitIdx, idx);
        EXPECT_FALSE(set->isPlayer);
        EXPECT_EQ(root->transform()->parent(), legion->enemyHeros->transform());
    }
}

TEST_F(ArmyTest, AListThatCannotFillTheArmyStopsWithALogLine) {
    legiontest::LogCapture logs;
    // Kinds absent from the unit database cannot be drawn at all.
    spawn->enemyUnitKeyOrc = {"Nobody", "Noone"};
    spawn->BuildLists();
    AtStage(3, 4);
    spawn->MakeSpawnGroup(3);
    EXPECT_TRUE(spawn->spawnList.empty());
    EXPECT_TRUE(logs.Has("cannot supply"));

    // One row's kinds give six squads, then the row is full.
    spawn->enemyUnitKeyOrc = {"Orc1", "Nobody"};
    spawn->BuildLists();
    AtStage(18, 19);
    spawn->MakeSpawnGroup(18);
    EXPECT_EQ(spawn->spawnList.size(), 6u);
}

TEST_F(ArmyTest, EveryBuildReplacesTheArmyAndResetsBothCastles) {
    AtStage(30, 31);
    spawn->MakeSpawnGroup(30);
    hp->curPlayerCastleHP = 3;
    hp->curEnemyCastleHP = 4;
    spawn->MakeSpawnGroup(0);
    Step();
    EXPECT_EQ(legion->CurRocateHeroEnemy().Count(), 2u);
    EXPECT_EQ(legion->enemyHeros->transform()->childCount(), 2);
    EXPECT_FLOAT_EQ(hp->curPlayerCastleHP, 500);
    EXPECT_FLOAT_EQ(hp->curEnemyCastleHP, 500);
    EXPECT_EQ(spawn->builtSingleStage, 0);
}

TEST_F(ArmyTest, SingleBuildsCountForTheAdvertisementOffer) {
    ads->stageCount = 2;
    AtStage(0, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ads->isActiveReward);
        spawn->MakeSpawnGroup(0);
    }
    EXPECT_EQ(ads->curStageCount, 3);
    EXPECT_TRUE(ads->isActiveReward);
    EXPECT_EQ(ads->debugText, "Reward Ready");
    spawn->MakeSpawnGroupArena(0);
    EXPECT_EQ(ads->curStageCount, 3);
}

struct BossFigures {
    bool raid;
    int bossNum;
    int stage;
    int unitCount;
    int averLv;
    int averGrade;
    int copies;
};

// Boss row 0: bossidxreward 1, perroundlvupcount 3, at most 8 squads; raid row 1: at most 12.
TEST_F(ArmyTest, BossAndRaidFigures) {
    const BossFigures cases[] = {
        {false, 1, 2, 4, 39, 3, 1},    // x = 1 x 2 x 6 = 12: 13 x 3; grade 1 + 4 - 2
        {false, 2, 1, 3, 19, 3, 5},    // x = 3 x 6 = 18: 19 x 1; grade 2 + 1
        {false, 0, 9, 8, 425, 37, 3},  // x = 24: 25 x 17; grade 0 + 18 - 2 + 7 x 6 / 2
        {true, 0, 3, 11, 49, 11, 1},   // x = 6: 7 x 7; grade 0 + 0 + 11 + 0
        {true, 1, 5, 12, 403, 62, 1},  // x = 2 x 15 = 30: 31 x 13; grade 2 x 20 + 6 + 11 + 5
    };
    for (const auto& c : cases) {
        if (c.raid)
            spawn->MakeSpawnRaidLevel(c.bossNum, c.stage);
        else
            spawn->MakeSpawnBossLevel(c.bossNum, c.stage);
        EXPECT_EQ(spawn->unitCount, c.unitCount) << c.raid << " " << c.bossNum << " " << c.stage;
        EXPECT_EQ(spawn->averLv, c.averLv) << c.raid << " " << c.bossNum << " " << c.stage;
        EXPECT_EQ(spawn->averGrade, c.averGrade) << c.raid << " " << c.bossNum << " " << c.stage;
        EXPECT_EQ(spawn->bossModeCount, c.copies) << c.raid << " " << c.bossNum << " " << c.stage;
    }
    spawn->MakeSpawnBossLevel(1, 2);
    EXPECT_EQ(spawn->curEnemyUnitKey, spawn->enemyUnitKeyHuman);
    // An unknown boss takes race list 0 and keeps the copies of the last build.
    spawn->MakeSpawnBossLevel(2, 1);
    spawn->MakeSpawnBossLevel(7, 1);
    EXPECT_EQ(spawn->bossModeCount, 5);
    EXPECT_EQ(spawn->curEnemyUnitKey, spawn->enemyUnitKeyOrc);
}

TEST_F(ArmyTest, BossArmyPlacesItsCopiesFirstAndBindsTheBossStart) {
    GameObject::Create("Boss")->AddComponent<BossModeManager>();
    GameObject* btnObj = GameObject::Create("Start");
    spawn->startBtn = btnObj->AddComponent<engine::Button>();
    spawn->MakeSpawnGroupBossMode(2, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(EnemyAt(i), "BossMode0");
    EXPECT_EQ(legion->CurRocateHeroEnemy().Count(), 5u + 3u);
    EXPECT_EQ(spawn->averGrade, 3);
    spawn->startBtn->Press();
    EXPECT_TRUE(flow->isBossMode) << "the boss battle started";
    EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_PLAY);
    EXPECT_EQ(spawn->startBtn->onClick.listenerCount(), 1);
}

struct ArenaGrade {
    int stage;
    int averGrade;
};

// gradeupcount 5: the grade factor starts at stage 26 (1.05) and reaches 2.0 at stage 45.
TEST_F(ArmyTest, ArenaGradeFactor) {
    const ArenaGrade cases[] = {{25, 6}, {26, 6}, {30, 8}, {45, 20}};
    for (const auto& c : cases) {
        spawn->MakeSpawnArenaLavel(c.stage);
        EXPECT_EQ(spawn->averGrade, c.averGrade) << "stage " << c.stage;
    }
    spawn->MakeSpawnArenaLavel(0);
    EXPECT_EQ(spawn->unitCount, 2);
    spawn->MakeSpawnArenaLavel(40);
    EXPECT_EQ(spawn->unitCount, 20);
}

}  // namespace
}  // namespace flowtest
