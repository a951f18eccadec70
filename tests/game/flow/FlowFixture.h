// Test fixture: the roster board with a full-size enemy field, enemy kinds per row, and the battle flow
// managers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/LegionFixture.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"
#include "game/flow/MeterManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/SpeedManager.h"
#include "game/flow/StageManager.h"
#include "game/online/AdManager.h"

using namespace legion;

namespace flowtest {

using engine::GameObject;
using engine::Vec3;

// The enemy field is rebuilt at the board's real size (21 columns x 14 lines), so that every fixed
// enemy cell exists. Enemy kinds: "Orc0".."Orc4" and "Elf0".."Elf4" stand in rows 0 to 4; the
// single-mode bosses "BossOrc0", "BossOrc1", "BossElf0", "BossElf1" and the boss-mode kind
// "BossMode0" in row 2. Sheets: unitcountupcount 3, perroundlvupcount 2, gradeupcount 10.
class FlowTest : public legiontest::LegionTest {
  protected:
    // Width and depth of the field in cells, 21 x 14 = 294 in all. RebuildEnemyField centres the
    // columns with a fixed 10, so a new width needs that number changed too.
    static constexpr int kEnemyColumns = 21;
    static constexpr int kEnemyLines = 14;

    // The base set-up comes first because the rebuild needs its board, castle and enemy head. The
    // managers follow on one shared object, then their sheets and enemy keys, and BuildLists at
    // the end.
    void SetUp() override {
        LegionTest::SetUp();
        RebuildEnemyField();
        GameObject* m = GameObject::Create("FlowManagers");
        castles = m->AddComponent<CastleManager>();
        hp = m->AddComponent<CastleHPUpdater>();
        ads = m->AddComponent<AdManager>();
        meters = m->AddComponent<MeterManager>();
        rewards = m->AddComponent<RewardManager>();
        stages = m->AddComponent<StageManager>();
        spawn = m->AddComponent<SpawnManager>();

        CastleLevel levels;
        CastleLevelData lvRow;
        lvRow.starthp = 500;
        lvRow.perlevel = 50;
        lvRow.maxhp = 2000;
        lvRow.lexpstart = 100;
        lvRow.lexpfactor = 20;
        lvRow.maxexp = 1000;
        lvRow.lvrewardgem = 30;
        lvRow.lvrewardgold = 400;
        levels.dataArray.push_back(lvRow);
        // The castle manager and the reward manager point to the same sheet, so thresholds and
        // level-up rewards come from the same row.
        auto levelSheet = std::make_shared<CastleLevel>(levels);
        castles->castleLevelData = levelSheet;
        rewards->castleData = levelSheet;

        SingleStageReward single;
        SingleStageRewardData s;
        s.cleargoldstart = 100;
        s.cleargoldperlevel = 30;
        s.clearrewardexpstart = 20;
        s.clearrewardexpperlevel = 0.1f;
        s.cleargem = 30;
        s.cleardiamond = 16;
        s.perroundlvupcount = 2;
        s.gradeupcount = 10;
        s.unitcountupcount = 3;
        single.dataArray.push_back(s);
        // Spawning and rewards share this sheet as well. It is kept in a member so that a test can
        // change a value and have both managers see it.
        singleSheet = std::make_shared<SingleStageReward>(single);
        spawn->singelStageData = singleSheet;
        rewards->singelStageData = singleSheet;

        ArenaStageReward arena;
        ArenaStageRewardData a;
        // The arena has its own counts, smaller than single mode's for grade (5 against 10) and
        // unit count (2 against 3), so a test can tell which sheet was used.
        a.perroundlvupcount = 2;
        a.gradeupcount = 5;
        a.unitcountupcount = 2;
        arena.dataArray.push_back(a);
        spawn->arenaStageData = std::make_shared<ArenaStageReward>(arena);

        BossStageReward boss;
        BossStageRewardData b0;
        b0.clearrubystart = 50;
        b0.clearrubyperlevel = 10;
        b0.perroundlvupcount = 3;
        b0.maxunitcount = 8;
        b0.bossidxreward = 1.0f;
        // The second boss row starts as a copy, so it keeps perroundlvupcount 3 and bossidxreward
        // 1 and differs only in the fields set below.
        BossStageRewardData b1 = b0;
        b1.clearrubystart = 80;
        b1.clearrubyperlevel = 20;
        b1.clearrewardgemstart = 5;
        b1.clearrewardgemperlevel = 2;
        b1.maxunitcount = 12;
        boss.dataArray = {b0, b1};
        auto bossSheet = std::make_shared<BossStageReward>(boss);
        spawn->bossStageData = bossSheet;
        rewards->bossStageData = bossSheet;

        spawn->enemyUnitKeyOrc = Kinds("Orc");
        spawn->enemyUnitKeyElf = Kinds("Elf");
        // The Legion and Human lists reuse the Orc and Elf kinds, so a unit key alone does not
        // tell which of the two lists it came from.
        spawn->enemyUnitKeyLegion = Kinds("Orc");
        spawn->enemyUnitKeyHuman = Kinds("Elf");
        spawn->enemyUnitKeyBossOrc = {"BossOrc0", "BossOrc1"};
        spawn->enemyUnitKeyBossElf = {"BossElf0", "BossElf1"};
        spawn->enemyUnitKeyBossLegion = {"BossOrc0", "BossOrc1"};
        spawn->enemyUnitKeyBossHuman = {"BossElf0", "BossElf1"};
        spawn->enemyBossModeKey = {"BossMode0", "BossMode0", "BossMode0"};
        spawn->enemyRaidModeKey = {"BossMode0", "BossMode0", "BossMode0"};
        // Runs after all key lists are filled, since it works from them.
        spawn->BuildLists();
    }

    void TearDown() override {
        // The time scale is global, so a speed set by one test would otherwise carry over into the
        // next.
        engine::Time::SetTimeScale(1.0f);
        LegionTest::TearDown();
    }

    // Adds 15 enemy kinds to the base rows: five each for Orc and Elf, and five bosses. The names
    // must match the keys given to the spawn manager in SetUp, so a kind added there needs a row
    // here.
    std::vector<UNITData> Rows() override {
        std::vector<UNITData> rows = LegionTest::Rows();
        for (const char* race : {"Orc", "Elf"}) {
            for (int r = 0; r < 5; ++r) rows.push_back(Enemy(race + std::to_string(r), r));
        }
        for (const char* key : {"BossOrc0", "BossOrc1", "BossElf0", "BossElf1", "BossMode0"})
            rows.push_back(Enemy(key, 2));
        return rows;
    }

    static UNITData Enemy(const std::string& key, int slot) {
        UNITData r = legiontest::Row(key, UnitGradeType::Normal, TRIBE::Enemy);
        // The slot number is the board row in which the kind stands.
        r.slotnum = slot;
        return r;
    }
    static std::vector<std::string> Kinds(const std::string& race) {
        std::vector<std::string> out;
        // The position in the list equals the row of the kind: entry 3 of "Orc" is "Orc3", which
        // stands in row 3.
        for (int r = 0; r < 5; ++r) out.push_back(race + std::to_string(r));
        return out;
    }

    // Puts the record on stage `stage`, best stage `maxStage`.
    void AtStage(int stage, int maxStage) {
        save->severData.curStage = stage;
        save->severData.maxStage = maxStage;
    }

    // The unit key of the enemy squad registered under army position `idx`, "" when none.
    std::string EnemyAt(int idx) {
        const engine::Ref<GameObject>* root = legion->CurRocateHeroEnemy().Find(idx);
        // Covers both an army position that has no entry and an entry whose object no longer
        // exists.
        if (!root || !*root) return "";
        return (*root)->GetComponent<UnitSet>()->cur.unitKey;
    }

    // Enemy bodies on the board as the battle start collects them.
    void CollectBodies() { bodies->CollectHeroes(); }

    // Plain pointers to components of the "FlowManagers" object, set again for each test in SetUp;
    // the fixture does not delete them.
    CastleManager* castles = nullptr;
    CastleHPUpdater* hp = nullptr;
    AdManager* ads = nullptr;
    MeterManager* meters = nullptr;
    RewardManager* rewards = nullptr;
    StageManager* stages = nullptr;
    SpawnManager* spawn = nullptr;
    std::shared_ptr<SingleStageReward> singleSheet;

  private:
    void RebuildEnemyField() {
        engine::Transform* head = enemyHead->transform();
        // Counting down keeps the remaining indices valid even if a child leaves the list as soon
        // as it is destroyed.
        for (int i = head->childCount() - 1; i >= 0; --i) engine::Destroy(head->GetChild(i)->gameObject());
        for (int line = 0; line < kEnemyLines; ++line) {
            for (int col = 0; col < kEnemyColumns; ++col) {
                // Cells are made line by line, so column c of line l is cell 21 x l + c. The first
                // stands at x 10, z -3 and the last at x -10, z -16.
                battletest::MakeCell(head, Vec3{float(10 - col), 0, float(-3 - line)}, false);
            }
        }
        Step();  // the old cells are freed, the new ones build their rings
        // The board takes in its slots only after the step above, when the old cells are gone, and
        // the castle's cells are worked out from that new set.
        board->AddGridSlot();
        board->UpdateCastleGrid(castle);
    }
};

}  // namespace flowtest
