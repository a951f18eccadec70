// CollectionManager: bonuses from the lowest grade of a row's kinds, row overrides, sides and modes.
#include <gtest/gtest.h>

#include "game/data/LegionFixture.h"

using namespace legion;

namespace legiontest {
namespace {

class CollectionTest : public LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        Collection rows;
        rows.dataArray = {
            {"Three", "Strength", "Knight", "Archer", "Wizard", 1.5f},
            {"MissingOne", "Defence", "Knight", "Lich", "Archer", 2.0f},
            {"EmptyThird", "Critical", "Knight", "Archer", "", 4.0f},
            {"Early", "Health", "Knight", "Archer", "Wizard", 1.0f},
            {"Late", "Health", "Knight", "Knight", "Knight", 10.0f},
        };
        collections->collectionData = std::make_shared<Collection>(rows);
        Own("Knight", 3);
        Own("Archer", 5);
        Own("Wizard", 2);
    }
    int Own(const std::string& kind, int grade) {
        int key = legion->AddUnit(kind);
        Info(key)->heroEnhGrade = grade;
        keys[kind] = key;
        return key;
    }
    float Value(const char* key) { return collections->GetCollectionValue(key, true); }
    std::map<std::string, int> keys;
};

TEST_F(CollectionTest, EachRowGivesItsValueTimesTheLowestGrade) {
    collections->CalculateCollection();
    EXPECT_FLOAT_EQ(Value("Strength"), 3.0f);  // grades 3, 5, 2
    EXPECT_FLOAT_EQ(Value("Defence"), 0.0f);   // Lich not owned
    EXPECT_FLOAT_EQ(Value("Critical"), 0.0f);  // an empty key is never owned
    EXPECT_FLOAT_EQ(Value("Health"), 30.0f);   // the later row of a key stands
    EXPECT_FLOAT_EQ(Value("SkillPower"), 0.0f);
}

TEST_F(CollectionTest, OnlyThePlayersUnitsOutsideArenaAndPvPGetBonuses) {
    collections->CalculateCollection();
    EXPECT_FLOAT_EQ(collections->GetCollectionValue("Strength", false), 0.0f);
    flow->isArenaMode = true;
    EXPECT_FLOAT_EQ(Value("Strength"), 0.0f);
    flow->isArenaMode = false;
    flow->isPvPMode = true;
    EXPECT_FLOAT_EQ(Value("Strength"), 0.0f);
    flow->isPvPMode = false;
}

TEST_F(CollectionTest, SellingAHeroClearsItsRowsAtTheNextBoardRebuild) {
    legion->ClearAndUpdateCurRocateHero();
    EXPECT_FLOAT_EQ(Value("Strength"), 3.0f);
    legion->RemoveHero(keys["Wizard"]);
    EXPECT_FLOAT_EQ(Value("Strength"), 3.0f);
    legion->ClearAndUpdateCurRocateHero();
    EXPECT_FLOAT_EQ(Value("Strength"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Health"), 30.0f);
}

}  // namespace
}  // namespace legiontest
