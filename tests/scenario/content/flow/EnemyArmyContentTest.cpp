// Shipped enemy armies: the listed kinds exist, and every single, boss and raid army fills the real board.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/battle/BoardBuilder.h"
#include "content/battle/EnemyArmies.h"
#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/ZRGameManager.h"

using namespace legion;

namespace {

using engine::GameObject;

// Checks the listed enemy kinds against the unit sheet, then builds armies from the shipped data
// and counts what stands on the board. SheetRow searches the sheet row by row and returns null for
// an unknown key, which the list checks use as proof that a kind exists. The board tests share one
// pattern: ask the spawner for an army, compare the placed squads with the counts it worked out,
// then step a frame before the next build.
const UNITData* SheetRow(const std::string& key) {
    for (const auto& r : SheetLibrary::Instance().Sheets().unit->dataArray)
        if (r.key == key) return &r;
    return nullptr;
}

TEST(EnemyArmyContent, ListedKindsAreEnemiesOfTheirRace) {
    // The order must match RaceLists: index 0 is orc, 1 elf, 2 legion and 3 human.
    const int raceTribe[4] = {ToInt(TRIBE::EnemyOrc), ToInt(TRIBE::EnemyElf), ToInt(TRIBE::EnemyLegion),
                              ToInt(TRIBE::EnemyHuman)};
    for (int race = 0; race < 4; ++race) {
        std::set<int> rows;
        for (const auto& key : EnemyArmies::RaceLists()[static_cast<size_t>(race)]) {
            const UNITData* r = SheetRow(key);
            ASSERT_NE(r, nullptr) << key;
            EXPECT_EQ(r->tribe2, raceTribe[race]) << key;
            // The set keeps a slot number once, so kinds sharing a row add no room: slots 0, 0 and
            // 1 make two rows, or 12 squads.
            rows.insert(r->slotnum);
        }
        // Three rows of six squads hold the largest single-mode army.
        EXPECT_GE(rows.size() * 6, 12u) << "race " << race;
    }
    for (const auto& list : EnemyArmies::BossLists()) {
        ASSERT_EQ(list.size(), 2u);
        for (const auto& key : list) EXPECT_NE(SheetRow(key), nullptr) << key;
    }
    // Mode bosses are told apart by tribe3, while the race lists above are checked on tribe2.
    for (const auto& key : EnemyArmies::BossModeKeys())
        EXPECT_EQ(SheetRow(key)->tribe3, ToInt(TRIBE::EnemyBossMode)) << key;
    for (const auto& key : EnemyArmies::RaidModeKeys())
        EXPECT_EQ(SheetRow(key)->tribe3, ToInt(TRIBE::EnemyRaidMode)) << key;
}

class EnemyArmyBoardTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes random choices repeat from run to run, so a failing stage can be
        // reproduced.
        engine::Random::InitState(7);
        const SheetSet& sheets = SheetLibrary::Instance().Sheets();
        // Templates must be registered before the loop below asks Prefabs for them, or no hero
        // would be added.
        UnitTemplates::RegisterAll();
        objs = BoardBuilder::Build();
        Step();
        objs.indexer->AddGridSlot();
        GameObject* m = GameObject::Create("Managers");
        m->AddComponent<ZRGameManager>();
        save = m->AddComponent<SaveManager>();
        legion = m->AddComponent<LegionManager>();
        legion->castleLevel = sheets.castleLevel;
        legion->singleStageReward = sheets.singleStageReward;
        legion->arenaStageReward = sheets.arenaStageReward;
        legion->enemyHeros = GameObject::Create("EnemyHeros");
        GameObject* holder = GameObject::Create("Templates");
        for (const UNITData& row : sheets.unit->dataArray) {
            // Sheet rows without a registered prefab are passed over, so heroInfos holds only
            // kinds that can be instantiated.
            if (const engine::Prefab* p = engine::Prefabs::Get(row.key))
                legion->heroInfos.emplace_back(engine::Instantiate(*p, holder->transform()));
        }
        legion->Init();
        legion->ReadUnitData(*sheets.unit);
        spawn = m->AddComponent<SpawnManager>();
        spawn->singelStageData = sheets.singleStageReward;
        spawn->arenaStageData = sheets.arenaStageReward;
        spawn->bossStageData = sheets.bossStageReward;
        EnemyArmies::Wire(*spawn);
    }

    int Placed() const { return static_cast<int>(legion->CurRocateHeroEnemy().Count()); }

    BoardObjects objs;
    SaveManager* save = nullptr;
    LegionManager* legion = nullptr;
    SpawnManager* spawn = nullptr;
};

TEST_F(EnemyArmyBoardTest, EverySingleArmyOfFourBlocksStandsWhole) {
    // Bosses come every 7 stages and a pair every 21, so 84 stages cover that cycle four times.
    for (int stage = 0; stage < 84; ++stage) {
        save->severData.curStage = save->severData.maxStage = stage;
        spawn->MakeSpawnGroup(stage);
        int s = stage + 1;
        // Stages count from zero, hence the plus one: stage 6 has one boss and stage 20 has two.
        // The test for 21 comes first because its multiples also divide by 7.
        int bosses = s % 21 == 0 ? 2 : s % 7 == 0 ? 1 : 0;
        ASSERT_EQ(Placed(), bosses + spawn->unitCount) << "stage " << stage;
        ASSERT_EQ(static_cast<int>(spawn->spawnList.size()), bosses + spawn->unitCount);
        Step();
    }
}

TEST_F(EnemyArmyBoardTest, EveryBossAndRaidLevelStandsWhole) {
    for (int boss = 0; boss < 6; ++boss) {
        // Levels stop at 9 for bosses and 19 for raids, the last ones a card still offers; the
        // next level counts as cleared.
        for (int lv = 1; lv <= 9; ++lv) {
            spawn->MakeSpawnGroupBossMode(boss, lv);
            ASSERT_EQ(Placed(), spawn->bossModeCount + spawn->unitCount)
                << "boss " << boss << " level " << lv;
            Step();
        }
    }
    for (int raid = 0; raid < 3; ++raid) {
        for (int lv = 1; lv <= 19; ++lv) {
            spawn->MakeSpawnGroupRaidMode(raid, lv);
            // A raid army has exactly one boss at every level, whereas boss mode takes its number
            // from bossModeCount.
            ASSERT_EQ(Placed(), 1 + spawn->unitCount) << "raid " << raid << " level " << lv;
            Step();
        }
    }
}

TEST_F(EnemyArmyBoardTest, LargeArenaArmiesStopAtTheRowsTheirRaceHas) {
    // Arena armies grow to 20 squads; a race with three rows holds 18, and the build ends there.
    for (int stage = 0; stage < 60; stage += 3) {
        spawn->MakeSpawnGroupArena(stage);
        // A row holds six squads, so four unit keys give 24 places and otherwise 18 are expected.
        // An army of 20 therefore stands whole with four keys but is cut to 18 with three.
        EXPECT_EQ(Placed(),
                  std::min(spawn->unitCount, static_cast<int>(spawn->curEnemyUnitKey.size() == 4 ? 24 : 18)))
            << "arena stage " << stage;
        Step();
    }
}

}  // namespace
