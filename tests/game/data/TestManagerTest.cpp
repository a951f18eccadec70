// TestManager: legions by first appearance of their names, and placing one on the player's side.
#include <gtest/gtest.h>

#include "game/data/LegionFixture.h"
#include "game/data/TestManager.h"

using namespace legion;

namespace legiontest {
namespace {

// Adds a TestManager to the legion fixture; its Init reads the sheet given by Use and appends the
// legions to the legion manager's testLegionData.
class TestLegionTest : public LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        tests = GameObject::Create("Tests")->AddComponent<TestManager>();
    }
    // Replaces the whole sheet, and nothing is grouped until Init runs. The leading :: picks the
    // sheet type, since plain Test inside a fixture names the gtest base class.
    void Use(std::vector<TestData> rows) {
        ::Test sheetRows;
        sheetRows.dataArray = std::move(rows);
        tests->testData = std::make_shared<::Test>(sheetRows);
    }
    TestManager* tests = nullptr;
};

TEST_F(TestLegionTest, RowsGroupByNameInOrderOfFirstAppearance) {
    // Columns are legion name, unit kind, cell, level and grade. The two A rows are split by a B
    // row, so grouping has to go by name and not by neighbouring rows: A gets two units, B one.
    Use({{"A", "Knight", 8, 3, 0}, {"B", "Archer", 11, 1, 0}, {"A", "Ghost", 1000, 2, 5}});
    tests->Init();
    ASSERT_EQ(legion->testLegionData.size(), 2u);
    ASSERT_EQ(legion->testLegionData[0].size(), 2u);
    const Unit& first = legion->testLegionData[0][0];
    EXPECT_EQ(first.unitKey, "Knight");
    EXPECT_EQ(first.lv, 3);
    EXPECT_EQ(first.grade, 0);
    EXPECT_EQ(first.gridIdx, 8);
    EXPECT_EQ(first.unitKeynum, 0);
    EXPECT_EQ(first.curItem0, 0);
    EXPECT_EQ(legion->testLegionData[0][1].unitKey, "Ghost");
    EXPECT_EQ(legion->testLegionData[1][0].unitKey, "Archer");
    tests->Init();  // appends again
    // Init does not clear earlier legions, so a second run turns 2 into 4.
    EXPECT_EQ(legion->testLegionData.size(), 4u);
}

TEST_F(TestLegionTest, AnEmptySheetAddsNothing) {
    Use({});
    tests->Init();
    EXPECT_TRUE(legion->testLegionData.empty());
}

TEST_F(TestLegionTest, PlacingALegionSkipsUnknownKindsAndRegistersNothing) {
    Use({{"A", "Knight", 8, 3, 0}, {"A", "Ghost", 11, 1, 0}, {"A", "Archer", 1000, 2, 0}});
    tests->Init();
    legion->LoadPlayerLegionData(0);
    // Knight and Archer are created and the unknown Ghost is left out; the Archer's cell number of
    // 1000 does not stop its creation.
    EXPECT_EQ(legion->playerHeros->transform()->childCount(), 2);
    EXPECT_EQ(legion->CurRocateHeroPlayer().Count(), 0u);
    EXPECT_TRUE(board->gridListPlayer[8]->curUnit);
    EXPECT_FALSE(board->gridListPlayer[11]->curUnit);
    legion->LoadPlayerLegionData(7);  // no such legion: logged, the board stays
    EXPECT_EQ(legion->playerHeros->transform()->childCount(), 2);
}

}  // namespace
}  // namespace legiontest
