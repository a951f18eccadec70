// CollectionManager: bonuses from the lowest grade of a row's kinds, row overrides, sides and modes.
#include <gtest/gtest.h>

#include <functional>

#include "game/data/LegionFixture.h"

using namespace legion;

namespace legiontest {
namespace {

// Each row holds a name, a stat key, three kinds and a value per grade. The rows cover a complete
// set, a kind not owned, an empty kind and two rows sharing the Health key.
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
    // Adds a hero, sets its grade directly and remembers its key by kind, so that a test can later
    // change its grade or sell it.
    int Own(const std::string& kind, int grade) {
        int key = legion->AddUnit(kind);
        Info(key)->heroEnhGrade = grade;
        keys[kind] = key;
        return key;
    }
    float Value(const char* key) { return collections->GetCollectionValue(key, true); }
    std::map<std::string, int> keys;
};

// Strength is 1.5 times the lowest grade, 2, which is 3. For Health the early row alone would give
// 1 x 2 = 2 and the late one 10 x 3 = 30; the result is 30 and not their sum.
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
    // The modes are switched after the bonuses were computed and nothing is recomputed, so the
    // check has to happen at each read.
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
    // RemoveHero alone leaves the computed bonuses as they were. The next rebuild recomputes them:
    // Strength loses its wizard and drops to 0, while the late Health row needs only the knight
    // and stays at 30.
    EXPECT_FLOAT_EQ(Value("Strength"), 3.0f);
    legion->ClearAndUpdateCurRocateHero();
    EXPECT_FLOAT_EQ(Value("Strength"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Health"), 30.0f);
}

// Reads by stat number keep where each value lives between reads: after every kind of change to the
// bonuses they must still read what a lookup by key reads.
TEST_F(CollectionTest, StatNumbersReadWhatTheirKeysReadAfterEveryChange) {
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps are cumulative: each one changes the state left by the one before, so their order
    // matters.
    const Step steps[] = {
        {"nothing computed", [] {}},
        {"computed", [this] { collections->CalculateCollection(); }},
        {"a grade rises and the bonuses are recomputed",
         [this] {
             // Raising the wizard from 2 to 4 makes the knight's 3 the lowest grade, so Strength
             // moves from 3 to 4.5.
             Info(keys["Wizard"])->heroEnhGrade = 4;
             legion->ClearAndUpdateCurRocateHero();
         }},
        {"a hero sold",
         [this] {
             legion->RemoveHero(keys["Archer"]);
             legion->ClearAndUpdateCurRocateHero();
         }},
        {"a key added", [this] { collections->collectionState.Add("HealthGen", 7.0f); }},
        {"a value written in place", [this] { collections->collectionState["HealthGen"] = 9.0f; }},
        {"a key removed", [this] { collections->collectionState.Remove("Strength"); }},
        {"another key takes the freed slot", [this] { collections->collectionState.Add("MoveSpeed", 0.5f); }},
        {"the bonuses replaced by a copy",
         [this] {
             // Assigning another dictionary replaces the whole content at once, so positions
             // remembered from the old one must not be used for the new one.
             engine::Dictionary<std::string, float> other;
             other.Add("Blood", 3.0f);
             collections->collectionState = other;
         }},
        {"cleared", [this] { collections->collectionState.Clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Every stat is read after each step, also those without an entry. This way the next
        // change always meets positions remembered from the reads before it.
        for (int k = 0; k < kCollectionStatCount; ++k) {
            auto stat = static_cast<CollectionStat>(k);
            std::string key(CollectionStatKey(stat));
            SCOPED_TRACE(key);
            // A fresh lookup gives the expected value, with 0 for a missing key. The comparison is
            // exact because both reads should return the same stored float.
            const float* live = collections->collectionState.Find(key);
            EXPECT_EQ(collections->GetCollectionValue(stat, true), live ? *live : 0.0f);
            EXPECT_EQ(collections->GetCollectionValue(stat, true),
                      collections->GetCollectionValue(key, true));
            EXPECT_EQ(collections->GetCollectionValue(stat, false), 0.0f);
        }
    }
}

}  // namespace
}  // namespace legiontest
