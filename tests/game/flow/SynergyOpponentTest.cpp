// The PvP opponent's synergies: the engine's twins write only the opponent's side values, a PvP battle
// keeps them and the next battle outside PvP starts without them.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/CharactorManager.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/SynergyManager.h"
#include "game/data/SaveRecords.h"
#include "game/flow/FlowFixture.h"

using namespace legion;

namespace flowtest {
namespace {

// The flow fixture with a Shield kind for the player (who also owns the fixture's Knight, of tribe
// Shield) and two Oger kinds for the opponent, one of them also of tribe Shield.
class SynergyOpponentTest : public FlowTest {
  protected:
    std::vector<UNITData> Rows() override {
        std::vector<UNITData> rows = FlowTest::Rows();
        rows.push_back(legiontest::Row("ShieldA", UnitGradeType::Normal, TRIBE::Shield));
        rows.push_back(legiontest::Row("ShieldB", UnitGradeType::Normal, TRIBE::Shield, TRIBE::Oger));
        rows.push_back(legiontest::Row("OgerA", UnitGradeType::Normal, TRIBE::Oger));
        return rows;
    }

    // The player's Knight and ShieldA on the board, recounted: the player's Shield synergy.
    void PlacePlayer() {
        const int cells[] = {8, 11};
        const char* kinds[] = {"Knight", "ShieldA"};
        for (int i = 0; i < 2; ++i) {
            int hero = legion->AddUnit(kinds[i]);
            save->SaveCurRocateIdx(hero, cells[i]);
            legion->GenerateUnit(hero, cells[i]);
        }
        synergy->AfterAdd(false);
    }
    // An opponent of ShieldB and OgerA on enemy cells 0 and 1, with the opponent loader's synergy steps.
    void LoadOpponent() {
        std::vector<HeroSaveStruct> heroes;
        const char* kinds[] = {"ShieldB", "OgerA"};
        for (int i = 0; i < 2; ++i) {
            HeroSaveStruct h;
            h.unitKey = kinds[i];
            h.heroKeyNum = 20 + i;
            h.heroEnhGrade = 1;
            heroes.push_back(h);
        }
        legion->LoadEnemyLegionData(heroes, {20, 21}, {0, 1});
        synergy->ClearSynergyEnemy();
        synergy->CheckSynergyEnemy();
        synergy->MakeTribeTableEnemy();
    }

    std::vector<GameObject*> EnemyBodies() {
        std::vector<GameObject*> out;
        for (auto& b : bodies->enemyHeroList) {
            if (b) out.push_back(b.get());
        }
        return out;
    }
};

TEST_F(SynergyOpponentTest, TheOpponentsSideValuesStayWithTheOpponent) {
    PlacePlayer();
    ASSERT_FLOAT_EQ(HeroSynergy::shiledSynergyValue, 10);
    LoadOpponent();
    EXPECT_EQ(synergy->unitTypeCountEnemy[ToInt(TRIBE::Oger)], 2);
    EXPECT_EQ(synergy->unitTypeCountEnemy[ToInt(TRIBE::Shield)], 1);
    EXPECT_FLOAT_EQ(HeroSynergy::ogerSynergyValueEnemy, 10);
    EXPECT_FLOAT_EQ(HeroSynergy::shiledSynergyValueEnemy, 0);
    // The player's side is untouched.
    EXPECT_FLOAT_EQ(HeroSynergy::shiledSynergyValue, 10);
    EXPECT_FLOAT_EQ(HeroSynergy::ogerSynergyValue, 0);
    EXPECT_EQ(synergy->unitTypeCount[ToInt(TRIBE::Oger)], 0);

    // The PvP battle fights with them.
    Step();
    flow->StartStage(ZRGameManager::GAME_STATE_PVP);
    ASSERT_FALSE(EnemyBodies().empty());
    for (GameObject* b : EnemyBodies()) {
        HeroAbillity* a = b->GetComponent<HeroAbillity>();
        EXPECT_FLOAT_EQ(a->GetBlood(), 10);
        EXPECT_FLOAT_EQ(a->GetArmor(), a->armor);
    }
    flow->EndGame(false);
    Step();

    // The next single-mode battle: its stage enemies read none of the opponent's values.
    spawn->MakeSpawnGroup(save->severData.curStage);
    Step();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    EXPECT_FLOAT_EQ(HeroSynergy::shiledSynergyValueEnemy, 0);
    EXPECT_FLOAT_EQ(HeroSynergy::ogerSynergyValueEnemy, 0);
    EXPECT_FLOAT_EQ(HeroSynergy::shiledSynergyValue, 10);
    ASSERT_FALSE(EnemyBodies().empty());
    for (GameObject* b : EnemyBodies()) {
        HeroAbillity* a = b->GetComponent<HeroAbillity>();
        EXPECT_FLOAT_EQ(a->GetBlood(), 0);
        EXPECT_FLOAT_EQ(a->GetArmor(), a->armor);
    }
}

}  // namespace
}  // namespace flowtest
