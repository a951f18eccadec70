// Content check: the minimal valid set passes, and each broken expectation is named with sheet and row.
#include <gtest/gtest.h>

#include <functional>

#include "game/data/SheetCheck.h"
#include "tests/game/data/SheetTestFixtures.h"

using namespace legion;

namespace {

// Checks one sheet on its own and returns what was found, in a vector that starts empty on each
// call. An expectation that spans two sheets, such as Collection units against UNIT keys, is
// tested further down through SheetCheck::Run on a whole set.
template <class Sheet>
std::vector<SheetProblem> CheckOf(const Sheet& sheet) {
    std::vector<SheetProblem> problems;
    SheetCheck::Check(sheet, problems);
    return problems;
}

// A check of a valid sheet after breakIt has changed it.
template <class Sheet, class F>
std::function<std::vector<SheetProblem>()> Broken(Sheet (*make)(), F breakIt) {
    // Both captures are copies, because the returned function outlives this call. The sheet is
    // built inside the lambda, so kBroken holds only recipes, and each call starts from a fresh
    // valid sheet that no other case has changed.
    return [make, breakIt] {
        Sheet sheet = make();
        breakIt(sheet);
        return CheckOf(sheet);
    };
}

// The std::function hides the sheet type, which lets cases for different sheets sit in one array.
// Only the expected sheet name and row remain to compare with the reported problem.
struct BrokenCase {
    const char* what;
    std::function<std::vector<SheetProblem>()> check;
    const char* sheet;
    // Otherwise an index into dataArray, counted from 0: the case that changes dataArray[18]
    // expects row 18.
    int row;  // -1: the sheet as a whole
};

// Each case breaks one expectation of a valid sheet.
const BrokenCase kBroken[] = {
    {"arena row count", Broken(valid::Arena, [](auto& s) { s.dataArray.push_back({}); }), "ArenaStageReward",
     -1},
    {"arena gradeupcount 0", Broken(valid::Arena, [](auto& s) { s.dataArray[0].gradeupcount = 0; }),
     "ArenaStageReward", 0},
    {"arena unitcountupcount 0", Broken(valid::Arena, [](auto& s) { s.dataArray[0].unitcountupcount = 0; }),
     "ArenaStageReward", 0},
    {"boss needs two rows", Broken(valid::Boss, [](auto& s) { s.dataArray.pop_back(); }), "BossStageReward",
     -1},
    {"building time 0", Broken(valid::Buildings, [](auto& s) { s.dataArray[1].time = 0; }), "Building", 1},
    {"building maxreward 0", Broken(valid::Buildings, [](auto& s) { s.dataArray[0].maxreward = 0; }),
     "Building", 0},
    {"building town out of range", Broken(valid::Buildings, [](auto& s) { s.dataArray[1].townidx = 5; }),
     "Building", 1},
    {"building name repeated",
     Broken(valid::Buildings, [](auto& s) { s.dataArray[1].buildingname = "Farm"; }), "Building", 1},
    {"castle key missing", Broken(valid::Castles, [](auto& s) { s.dataArray[3].key = "CastleDwarf"; }),
     "CASTLE", -1},
    {"castle level row count", Broken(valid::Levels, [](auto& s) { s.dataArray.clear(); }), "CastleLevel",
     -1},
    {"castle level lexpstart 0", Broken(valid::Levels, [](auto& s) { s.dataArray[0].lexpstart = 0; }),
     "CastleLevel", 0},
    {"castle level lexpfactor negative",
     Broken(valid::Levels, [](auto& s) { s.dataArray[0].lexpfactor = -1; }), "CastleLevel", 0},
    {"castle level maxexp 0", Broken(valid::Levels, [](auto& s) { s.dataArray[0].maxexp = 0; }),
     "CastleLevel", 0},
    {"castle raise price not positive",
     Broken(valid::Levels, [](auto& s) { s.dataArray[0].lvrewardgold = 152; }), "CastleLevel", 0},
    {"castle skill rows short of 72", Broken(valid::Skills, [](auto& s) { s.dataArray.pop_back(); }),
     "CastleSkill", -1},
    {"castle skill node without text", Broken(valid::Skills, [](auto& s) { s.dataArray[18].name.clear(); }),
     "CastleSkill", 18},
    {"elf moon period node reaching 100 at level 5",
     Broken(valid::Skills,
            [](auto& s) {
                // A start of 60 plus four steps of 10 gives 100 at level 5. Row 38 is 2 * 18 + 2,
                // so it lies in the third block of 18 rows and has castleskillnum 2 in the
                // fixture.
                s.dataArray[38].valuestart = 60;
                s.dataArray[38].value = 10;
            }),
     "CastleSkill", 38},
    {"elf tick node reaching 100 at level 5",
     Broken(valid::Skills, [](auto& s) { s.dataArray[42].valuestart = 100; }), "CastleSkill", 42},
    {"daily cycle empty", Broken(valid::Days, [](auto& s) { s.dataArray.clear(); }), "Daily", -1},
    {"enhance row out of kind order", Broken(valid::Enhances, [](auto& s) { s.dataArray[2].enhtype = 4; }),
     "Enhance", 2},
    {"enhance too few rows", Broken(valid::Enhances, [](auto& s) { s.dataArray.resize(10); }), "Enhance", -1},
    {"enhanceL row out of kind order", Broken(valid::EnhancesL, [](auto& s) { s.dataArray[0].enhtypel = 0; }),
     "EnhanceL", 0},
    {"enhanceL one grouptype only",
     Broken(valid::EnhancesL,
            [](auto& s) {
                // The builder alternates 1 and 0. With every row at 0 no single row is wrong by
                // itself, so the problem belongs to the sheet as a whole and the expected row is
                // -1.
                for (auto& r : s.dataArray) r.grouptype = 0;
            }),
     "EnhanceL", -1},
    {"enhanceL grouptype 2", Broken(valid::EnhancesL, [](auto& s) { s.dataArray[4].grouptype = 2; }),
     "EnhanceL", 4},
    {"enhanceS too few rows", Broken(valid::EnhancesS, [](auto& s) { s.dataArray.pop_back(); }), "EnhanceS",
     -1},
    {"enhanceS row out of kind order",
     Broken(valid::EnhancesS, [](auto& s) { s.dataArray[11].enhtypes = 12; }), "EnhanceS", 11},
    {"item B kind without S 24 rows on",
     Broken(valid::Items,
            [](auto& s) {
                // Row 1 is the B kind and its S kind is looked for at 1 + 24 = 25. Changing that
                // row's grade breaks the pair, and the problem is expected at the B row, not at
                // row 25.
                s.dataArray[25].grade = 2;
                // The new row 27 keeps an S kind in group 0. Without it the group would have none,
                // and the case could no longer show that position matters as well as presence.
                s.dataArray.push_back({.grade = 3});
            }),
     "Item", 1},
    {"item S kind in another group",
     Broken(valid::Items,
            [](auto& s) {
                // Row 25 keeps its S grade, so only the group differs from that of row 1. The L
                // row moves along with it, because a group with S but no L is a problem of its own
                // and would bring the count above one.
                s.dataArray[25].group = 1;
                s.dataArray[26].group = 1;
            }),
     "Item", 1},
    {"item B kind at the end",
     Broken(valid::Items,
            [](auto& s) {
                // A B kind at row 26 would need its S kind at row 50, but the sheet ends at row
                // 27. The check has to report this instead of reading beyond the array.
                s.dataArray[26].grade = 1;
                // Row 26 was the only L kind, so a new one is added to keep the group complete and
                // leave just the pairing problem.
                s.dataArray.push_back({.grade = 4});
            }),
     "Item", 26},
    {"item grade out of range", Broken(valid::Items, [](auto& s) { s.dataArray[5].grade = 5; }), "Item", 5},
    {"item group with C but no B", Broken(valid::Items, [](auto& s) { s.dataArray[2].group = 7; }), "Item",
     -1},
    {"item group with S but no L", Broken(valid::Items, [](auto& s) { s.dataArray[26].grade = 3; }), "Item",
     -1},
    {"mission rows past the counters",
     Broken(valid::Missions, [](auto& s) { s.dataArray.push_back({.value1 = 1}); }), "Mission", -1},
    {"mission value1 0", Broken(valid::Missions, [](auto& s) { s.dataArray[8].value1 = 0; }), "Mission", 8},
    {"quest count 0", Broken(valid::Quests, [](auto& s) { s.dataArray[0].count = 0; }), "Quest", 0},
    {"shop offer missing", Broken(valid::Offers, [](auto& s) { s.dataArray[5].name = "Speed Pack"; }), "Shop",
     -1},
    {"single row count", Broken(valid::Single, [](auto& s) { s.dataArray.push_back({}); }),
     "SingleStageReward", -1},
    {"single gradeupcount 0", Broken(valid::Single, [](auto& s) { s.dataArray[0].gradeupcount = 0; }),
     "SingleStageReward", 0},
    {"single unitcountupcount 0", Broken(valid::Single, [](auto& s) { s.dataArray[0].unitcountupcount = 0; }),
     "SingleStageReward", 0},
    {"synergy rows short of 60", Broken(valid::Synergies, [](auto& s) { s.dataArray.pop_back(); }), "Synergy",
     -1},
    {"synergy row out of type order",
     Broken(valid::Synergies, [](auto& s) { s.dataArray[30].synergytype = 31; }), "Synergy", 30},
    {"collection bonus key unknown",
     Broken(valid::Collections, [](auto& s) { s.dataArray[0].keydesc = "Luck"; }), "Collection", 0},
    {"unit key repeated", Broken(valid::Units, [](auto& s) { s.dataArray[1].key = "HumanKnight"; }), "UNIT",
     1},
    {"unit that never walks", Broken(valid::Units, [](auto& s) { s.dataArray[1].movespeed = 0; }), "UNIT", 1},
    {"unit that never reaches", Broken(valid::Units, [](auto& s) { s.dataArray[0].range = -1; }), "UNIT", 0},
    {"unit attack interval 0", Broken(valid::Units, [](auto& s) { s.dataArray[0].atkspeed = 0; }), "UNIT", 0},
    {"level-up reward gold beyond an int at the highest level",
     Broken(valid::Single, [](auto& s) { s.dataArray[0].cleargoldperlevel = 15000; }), "SingleStageReward",
     0},
    {"arena level-up price beyond an int at the highest level",
     Broken(valid::Arena,
            [](auto& s) {
                s.dataArray[0].clearpointperlevel = 30000;
                s.dataArray[0].levelupcostfactor = 1;
            }),
     "ArenaStageReward", 0},
    {"castle hit points beyond an int at the highest level",
     Broken(valid::Levels, [](auto& s) { s.dataArray[0].perlevel = 30000; }), "CastleLevel", 0},
};

}  // namespace

// The other tests build on this one: if the fixture set had a problem itself, their expected count
// of exactly one would no longer hold.
TEST(SheetCheck, MinimalValidSetHasNoProblems) {
    EXPECT_TRUE(SheetCheck::Run(valid::All()).empty());
}

// Demanding exactly one problem also catches a check that reports too much. A new case must
// therefore change its sheet so that a single expectation fails, repairing side effects as the
// item cases do.
TEST(SheetCheck, EachBrokenExpectationIsNamedWithSheetAndRow) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.what);
        const auto problems = c.check();
        // ASSERT leaves the whole test, so problems[0] is never read from an empty vector, but the
        // cases after a failing one do not run. The trace above tells which case it was.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].sheet, c.sheet);
        EXPECT_EQ(problems[0].row, c.row);
        // Only the presence of a message is required here, so its wording can change freely.
        EXPECT_FALSE(problems[0].message.empty());
    }
}

// A null pointer in the set must be reported, not followed. This differs from a loaded Quest sheet
// with no rows, which the last test accepts.
TEST(SheetCheck, SheetThatWasNotLoadedIsAProblem) {
    auto set = valid::All();
    set.quest.reset();
    const auto problems = SheetCheck::Run(set);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].sheet, "Quest");
}

// The keys live in another sheet, so the whole set is checked. valid::Units has only HumanKnight
// and OrcGrunt, which makes ElfRanger unknown.
TEST(SheetCheck, CollectionUnitsMustBeUnitKeys) {
    auto collection = valid::Collections();
    collection.dataArray[0].unit3 = "ElfRanger";  // unit2 stays, unit3 was empty (no hero)
    auto set = valid::All();
    // The set holds its sheets as const, so a changed copy is put in place of the old sheet.
    set.collection = std::make_shared<const Collection>(collection);
    const auto problems = SheetCheck::Run(set);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].sheet, "Collection");
    EXPECT_EQ(problems[0].row, 0);
    // A row has several unit columns, so the message must carry the offending key for the author
    // to find it.
    EXPECT_NE(problems[0].message.find("ElfRanger"), std::string::npos);
}

TEST(SheetCheck, WholeSheetsWithoutExpectationsMayBeEmpty) {
    // Collection and Test are only walked whole; an empty Quest chain counts as finished.
    auto set = valid::All();
    // Without rows there are no unit keys to look up in UNIT. The Test sheet needs no such step,
    // as valid::All already leaves it empty.
    set.collection = std::make_shared<const Collection>();
    set.quest = std::make_shared<const Quest>();
    EXPECT_TRUE(SheetCheck::Run(set).empty());
}
