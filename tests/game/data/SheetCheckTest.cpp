// Content check: the minimal valid set passes, and each broken expectation is named with sheet and row.
#include "game/data/SheetCheck.h"

#include "tests/game/data/SheetTestFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

template <class Sheet>
std::vector<SheetProblem> CheckOf(const Sheet& sheet) {
    std::vector<SheetProblem> problems;
    SheetCheck::Check(sheet, problems);
    return problems;
}

struct BrokenCase {
    const char* what;
    std::function<std::vector<SheetProblem>()> check;
    const char* sheet;
    int row;  // -1: the sheet as a whole
};

// Each case breaks one expectation of a valid sheet.
const BrokenCase kBroken[] = {
    {"arena row count", [] { auto s = valid::Arena(); s.dataArray.push_back({}); return CheckOf(s); }, "ArenaStageReward", -1},
    {"arena gradeupcount 0", [] { auto s = valid::Arena(); s.dataArray[0].gradeupcount = 0; return CheckOf(s); }, "ArenaStageReward", 0},
    {"arena unitcountupcount 0", [] { auto s = valid::Arena(); s.dataArray[0].unitcountupcount = 0; return CheckOf(s); }, "ArenaStageReward", 0},
    {"boss needs two rows", [] { auto s = valid::Boss(); s.dataArray.pop_back(); return CheckOf(s); }, "BossStageReward", -1},
    {"building time 0", [] { auto s = valid::Buildings(); s.dataArray[1].time = 0; return CheckOf(s); }, "Building", 1},
    {"building maxreward 0", [] { auto s = valid::Buildings(); s.dataArray[0].maxreward = 0; return CheckOf(s); }, "Building", 0},
    {"building town out of range", [] { auto s = valid::Buildings(); s.dataArray[1].townidx = 5; return CheckOf(s); }, "Building", 1},
    {"building name repeated", [] { auto s = valid::Buildings(); s.dataArray[1].buildingname = "Farm"; return CheckOf(s); }, "Building", 1},
    {"castle key missing", [] { auto s = valid::Castles(); s.dataArray[3].key = "CastleDwarf"; return CheckOf(s); }, "CASTLE", -1},
    {"castle level row count", [] { auto s = valid::Levels(); s.dataArray.clear(); return CheckOf(s); }, "CastleLevel", -1},
    {"castle level lexpstart 0", [] { auto s = valid::Levels(); s.dataArray[0].lexpstart = 0; return CheckOf(s); }, "CastleLevel", 0},
    {"castle level lexpfactor negative", [] { auto s = valid::Levels(); s.dataArray[0].lexpfactor = -1; return CheckOf(s); }, "CastleLevel", 0},
    {"castle level maxexp 0", [] { auto s = valid::Levels(); s.dataArray[0].maxexp = 0; return CheckOf(s); }, "CastleLevel", 0},
    {"castle raise price not positive", [] { auto s = valid::Levels(); s.dataArray[0].lvrewardgold = 152; return CheckOf(s); }, "CastleLevel", 0},
    {"castle skill rows short of 72", [] { auto s = valid::Skills(); s.dataArray.pop_back(); return CheckOf(s); }, "CastleSkill", -1},
    {"castle skill node without text", [] { auto s = valid::Skills(); s.dataArray[18].name.clear(); return CheckOf(s); }, "CastleSkill", 18},
    {"daily cycle empty", [] { auto s = valid::Days(); s.dataArray.clear(); return CheckOf(s); }, "Daily", -1},
    {"enhance row out of kind order", [] { auto s = valid::Enhances(); s.dataArray[2].enhtype = 4; return CheckOf(s); }, "Enhance", 2},
    {"enhance too few rows", [] { auto s = valid::Enhances(); s.dataArray.resize(10); return CheckOf(s); }, "Enhance", -1},
    {"enhanceL row out of kind order", [] { auto s = valid::EnhancesL(); s.dataArray[0].enhtypel = 0; return CheckOf(s); }, "EnhanceL", 0},
    {"enhanceL one grouptype only", [] { auto s = valid::EnhancesL(); for (auto& r : s.dataArray) r.grouptype = 0; return CheckOf(s); }, "EnhanceL", -1},
    {"enhanceL grouptype 2", [] { auto s = valid::EnhancesL(); s.dataArray[4].grouptype = 2; return CheckOf(s); }, "EnhanceL", 4},
    {"enhanceS too few rows", [] { auto s = valid::EnhancesS(); s.dataArray.pop_back(); return CheckOf(s); }, "EnhanceS", -1},
    {"enhanceS row out of kind order", [] { auto s = valid::EnhancesS(); s.dataArray[11].enhtypes = 12; return CheckOf(s); }, "EnhanceS", 11},
    {"item B kind without S 24 rows on", [] { auto s = valid::Items(); s.dataArray[25].grade = 2; s.dataArray.push_back({.grade = 3}); return CheckOf(s); }, "Item", 1},
    {"item S kind in another group", [] { auto s = valid::Items(); s.dataArray[25].group = 1; s.dataArray[26].group = 1; return CheckOf(s); }, "Item", 1},
    {"item B kind at the end", [] { auto s = valid::Items(); s.dataArray[26].grade = 1; s.dataArray.push_back({.grade = 4}); return CheckOf(s); }, "Item", 26},
    {"item grade out of range", [] { auto s = valid::Items(); s.dataArray[5].grade = 5; return CheckOf(s); }, "Item", 5},
    {"item group with C but no B", [] { auto s = valid::Items(); s.dataArray[2].group = 7; return CheckOf(s); }, "Item", -1},
    {"item group with S but no L", [] { auto s = valid::Items(); s.dataArray[26].grade = 3; return CheckOf(s); }, "Item", -1},
    {"mission rows past the counters", [] { auto s = valid::Missions(); s.dataArray.push_back({.value1 = 1}); return CheckOf(s); }, "Mission", -1},
    {"mission value1 0", [] { auto s = valid::Missions(); s.dataArray[8].value1 = 0; return CheckOf(s); }, "Mission", 8},
    {"quest count 0", [] { auto s = valid::Quests(); s.dataArray[0].count = 0; return CheckOf(s); }, "Quest", 0},
    {"shop offer missing", [] { auto s = valid::Offers(); s.dataArray[5].name = "Speed Pack"; return CheckOf(s); }, "Shop", -1},
    {"single row count", [] { auto s = valid::Single(); s.dataArray.push_back({}); return CheckOf(s); }, "SingleStageReward", -1},
    {"single gradeupcount 0", [] { auto s = valid::Single(); s.dataArray[0].gradeupcount = 0; return CheckOf(s); }, "SingleStageReward", 0},
    {"single unitcountupcount 0", [] { auto s = valid::Single(); s.dataArray[0].unitcountupcount = 0; return CheckOf(s); }, "SingleStageReward", 0},
    {"synergy rows short of 60", [] { auto s = valid::Synergies(); s.dataArray.pop_back(); return CheckOf(s); }, "Synergy", -1},
    {"synergy row out of type order", [] { auto s = valid::Synergies(); s.dataArray[30].synergytype = 31; return CheckOf(s); }, "Synergy", 30},
    {"unit key repeated", [] { auto s = valid::Units(); s.dataArray[1].key = "HumanKnight"; return CheckOf(s); }, "UNIT", 1},
};

}  // namespace

TEST(SheetCheck, MinimalValidSetHasNoProblems) {
    EXPECT_TRUE(SheetCheck::Run(valid::All()).empty());
}

TEST(SheetCheck, EachBrokenExpectationIsNamedWithSheetAndRow) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.what);
        const auto problems = c.check();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].sheet, c.sheet);
        EXPECT_EQ(problems[0].row, c.row);
        EXPECT_FALSE(problems[0].message.empty());
    }
}

TEST(SheetCheck, SheetThatWasNotLoadedIsAProblem) {
    auto set = valid::All();
    set.quest.reset();
    const auto problems = SheetCheck::Run(set);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].sheet, "Quest");
}

TEST(SheetCheck, WholeSheetsWithoutExpectationsMayBeEmpty) {
    // Collection and Test are only walked whole; an empty Quest chain counts as finished.
    auto set = valid::All();
    set.quest = std::make_shared<const Quest>();
    EXPECT_TRUE(SheetCheck::Run(set).empty());
}
