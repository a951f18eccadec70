// Hero draw pools: the pool mapping, the draw weights, the shared random sequence, fallbacks and empty pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Random.h"
#include "game/data/LegionFixture.h"
#include "game/data/SheetLoader.h"

using namespace legion;

namespace legiontest {
namespace {

using PoolTest = LegionTest;

int Count(const std::vector<std::string>& pool, const std::string& key) {
    return static_cast<int>(std::count(pool.begin(), pool.end(), key));
}

TEST_F(PoolTest, KindsEnterThePoolsOfTheirTribesAndRarity) {
    struct Case {
        const char* key;
        std::vector<int> race;  // copies per race pool 0..4
        std::vector<int> cls;   // entries per class pool 0..5
        int gradePool;          // -1: none
    };
    const Case cases[] = {
        // Human (Normal, 48 copies), classes Knight and Shield.
        {"Knight", {48, 0, 0, 0, 48}, {1, 0, 1, 0, 1, 0}, 0},
        // Elf (Rare, 27), class Archer.
        {"Archer", {0, 0, 27, 0, 27}, {1, 0, 0, 0, 0, 1}, 1},
        // Mage first tribe: no race pool; pool 3 once per class field, Fire giving no extra entry.
        {"Wizard", {0, 0, 0, 0, 0}, {1, 0, 0, 2, 0, 0}, 2},
        // Undead (Legendary, 3), class Frost.
        {"Lich", {0, 0, 0, 3, 3}, {1, 0, 0, 1, 0, 0}, 3},
        // Spawn: only the class pools of its class fields.
        {"Imp", {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(Count(legion->heroRandomList[p], c.key), c.race[p]) << "race " << p;
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(Count(legion->heroRandomTypeList[p], c.key), c.cls[p]) << "class " << p;
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(Count(legion->heroRandomGrade[g], c.key), g == c.gradePool ? 1 : 0);
    }
    // Every kind with a template counts in the odds, also those without a race pool.
    EXPECT_EQ(legion->randomPercent[0], 96);  // Knight and Imp
    EXPECT_FLOAT_EQ(legion->GetHeroRandomPercent(3), 3.0f / (96 + 27 + 12 + 3) * 100.0f);
    EXPECT_FLOAT_EQ(legion->GetHeroRandomPercent(7), 0.0f);
}

// One race pool holding one kind of each rarity.
class WeightTest : public LegionTest {
  protected:
    std::vector<UNITData> Rows() override {
        return {Row("Footman", UnitGradeType::Normal, TRIBE::Orc),
                Row("Raider", UnitGradeType::Rare, TRIBE::Orc),
                Row("Warlord", UnitGradeType::Epic, TRIBE::Oger),
                Row("Chieftain", UnitGradeType::Legendary, TRIBE::Orc)};
    }
    std::string KindOf(int heroKey) { return Info(heroKey)->unitKey; }
};

TEST_F(WeightTest, PurchaseDrawsFollowTheCopyCounts) {
    ASSERT_EQ(legion->heroRandomList[1].size(), 90u);
    engine::Random::InitState(20240607);
    const int draws = 18000;
    std::map<std::string, int> seen;
    for (int i = 0; i < draws; ++i) ++seen[KindOf(legion->GetRandomHeroBuy(1))];
    const std::pair<const char*, double> expected[] = {
        {"Footman", 48.0 / 90}, {"Raider", 27.0 / 90}, {"Warlord", 12.0 / 90}, {"Chieftain", 3.0 / 90}};
    for (const auto& [kind, p] : expected) {
        double share = static_cast<double>(seen[kind]) / draws;
        // About four standard deviations of a binomial share at this sample size.
        EXPECT_NEAR(share, p, 4 * std::sqrt(p * (1 - p) / draws)) << kind;
    }
    EXPECT_EQ(save->questList[ToInt(MissionNumber::HeroBuy)], draws);
}

TEST_F(WeightTest, PurchaseDrawsContinueTheSharedSequenceWithoutReseeding) {
    const auto& pool = legion->heroRandomList[1];
    engine::Random::InitState(99);
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(pool[engine::Random::Range(0, static_cast<int>(pool.size()))]);
    engine::Random::InitState(99);
    std::vector<std::string> drawn;
    for (int i = 0; i < 12; ++i) drawn.push_back(KindOf(legion->GetRandomHeroBuy(1)));
    EXPECT_EQ(drawn, expected);
    // Several draws in one clock tick are not all the same.
    EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [&](const std::string& k) { return k != drawn[0]; }),
              0);
}

TEST_F(WeightTest, DuplicatesTurnIntoGradePoints) {
    int first = legion->GetRandomHeroBuy(1);
    EXPECT_EQ(LegionManager::unitget, UnitGetType::New);
    std::string kind = KindOf(first);
    // Draw until the same kind comes again.
    int again = -1;
    for (int i = 0; i < 200 && again != first; ++i) again = legion->GetRandomHeroBuy(1);
    ASSERT_EQ(again, first);
    EXPECT_EQ(LegionManager::unitget, UnitGetType::Upgrade);  // grade 1 completes with one point
    EXPECT_EQ(Info(first)->heroEnhGrade, 2);
}

TEST_F(PoolTest, ClassDrawFallsBackOneRarityAndGivesNoneWhenEmpty) {
    // Pool 5 (Archer, Machine) holds only the Rare archer: an Epic draw falls back to it.
    int key = legion->GetRandomHeroType(5, ToInt(UnitGradeType::Epic));
    ASSERT_GE(key, 0);
    EXPECT_EQ(Info(key)->unitKey, "Archer");
    // Pool 4 holds only the Normal knight: a Normal draw finds it, a Legendary one finds nothing.
    key = legion->GetRandomHeroType(4, ToInt(UnitGradeType::Normal));
    ASSERT_GE(key, 0);
    EXPECT_EQ(Info(key)->unitKey, "Knight");
    LogCapture log;
    EXPECT_EQ(legion->GetRandomHeroType(4, ToInt(UnitGradeType::Legendary)), -1);
    EXPECT_EQ(legion->GetRandomHeroType(6, 0), -1);
    EXPECT_TRUE(log.Has("rarity"));
}

TEST_F(PoolTest, EmptyOrUnknownPoolsDrawNothing) {
    LogCapture log;
    size_t owned = legion->unitDBKeyHeroInfo.Count();
    EXPECT_EQ(legion->GetRandomHeroBuy(1), -1);  // no Orc or Oger kind
    EXPECT_EQ(legion->GetRandomHeroBuy(5), -1);
    EXPECT_EQ(legion->GetRandomHeroBuy(-1), -1);
    EXPECT_EQ(legion->unitDBKeyHeroInfo.Count(), owned);
    EXPECT_EQ(legion->GetRandomHeroIdxArena(4), "");
    EXPECT_EQ(legion->GetRandomHeroIdxArena(3), "Lich");
    EXPECT_TRUE(log.Has("empty"));
}

TEST(ShuffleList, KeepsTheEntriesAndFollowsTheSeed) {
    std::vector<std::string> a{"a", "b", "c", "d", "e", "f", "g"}, b = a;
    engine::Random::InitState(5);
    LegionManager::ShuffleList(a);
    engine::Random::InitState(5);
    LegionManager::ShuffleList(b);
    EXPECT_EQ(a, b);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
    std::vector<std::string> none;
    EXPECT_TRUE(LegionManager::ShuffleList(none).empty());
}

}  // namespace
}  // namespace legiontest

namespace legiontest {
namespace {

// Templates for every row of the shipped unit sheet.
class ShippedPoolTest : public LegionTest {
  protected:
    std::vector<UNITData> Rows() override {
        std::vector<SheetLoadError> errors;
        SheetSet sheets = SheetLoader::LoadAll(LEGION_ASSETS_DIR "/sheets", &errors);
        return sheets.unit ? sheets.unit->dataArray : std::vector<UNITData>{};
    }
};

TEST_F(ShippedPoolTest, EveryPoolTheDrawsUseHoldsKinds) {
    ASSERT_FALSE(sheet.dataArray.empty());
    size_t races = 0;
    for (int p = 0; p < 4; ++p) {
        EXPECT_FALSE(legion->heroRandomList[p].empty()) << "race pool " << p;
        races += legion->heroRandomList[p].size();
    }
    EXPECT_EQ(legion->heroRandomList[4].size(), races);
    for (int g = 0; g < 4; ++g) EXPECT_FALSE(legion->heroRandomGrade[g].empty()) << "grade pool " << g;
    float odds = 0;
    for (int g = 0; g < 4; ++g) odds += legion->GetHeroRandomPercent(g);
    EXPECT_NEAR(odds, 100.0f, 1e-3f);
    // The town and daily rewards draw from every class pool at every rarity.
    for (int p = 0; p < 6; ++p) {
        for (int g = 0; g < 4; ++g)
            EXPECT_GE(legion->GetRandomHeroType(p, g), 0) << "class pool " << p << " grade " << g;
    }
}

}  // namespace
}  // namespace legiontest
