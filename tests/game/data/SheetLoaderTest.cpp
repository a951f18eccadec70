// Sheet loader: rows read in order, and every kind of bad file or row reported and skipped.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "game/data/SheetLoader.h"
#include "tests/game/data/SheetTestFixtures.h"

using namespace legion;

namespace {

// A Daily sheet file with the given rows (JSON objects) in its dataArray.
std::string DailyFile(const std::string& rows) {
    // The rows are pasted in as they are, so callers put the commas between them and can also pass
    // something that is not a row, such as the 7 in a case below.
    return R"({"SheetName": "Legion", "WorksheetName": "Daily", "dataArray": [)" + rows + "]}";
}
const std::string kDay1 =
    R"({"daycount": 1, "dailyrewardtype": 0, "rewardcount": 5, "dailyrewardtype2": 1, "rewardcount2": 100})";
// A dailyrewardtype of 4 is the highest value that loads; the case below with 5 loses its row.
const std::string kDay2 =
    R"({"daycount": 2, "dailyrewardtype": 4, "rewardcount": 1, "dailyrewardtype2": 2, "rewardcount2": 3})";

// Collects what the loader writes to the log while it lives.
struct LogCapture {
    std::string text;
    // The listener is shared by the whole program and keeps a pointer to this object, so the
    // object must stay where it is while it listens.
    LogCapture() {
        engine::Debug::SetListener([this](engine::LogLevel, std::string_view msg) {
            text += msg;
            // The line break keeps messages apart, so a search cannot match text running from one
            // into the next.
            text += '\n';
        });
    }
    // This clears the listener instead of putting back an earlier one, so two captures must not
    // overlap.
    ~LogCapture() { engine::Debug::SetListener(nullptr); }
};

}  // namespace

TEST(SheetLoader, ReadsRowsInOrderWithTheirColumns) {
    TempDir dir;
    const auto path = dir.Write("Daily.json", DailyFile(kDay1 + "," + kDay2));
    std::vector<SheetLoadError> errors;
    const auto sheet = SheetLoader::LoadFile<Daily>(path, &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(sheet.SheetName, "Legion");
    EXPECT_EQ(sheet.WorksheetName, "Daily");
    ASSERT_EQ(sheet.dataArray.size(), 2u);
    EXPECT_EQ(sheet.dataArray[0].rewardcount2, 100);
    EXPECT_EQ(sheet.dataArray[1].daycount, 2);
    // Enumeration columns are stored as plain ints, hence ToInt. The values come from kDay2, which
    // has 4 and 2 here.
    EXPECT_EQ(sheet.dataArray[1].dailyrewardtype, ToInt(DailyRewardType::Legiondary));
    EXPECT_EQ(sheet.dataArray[1].dailyrewardtype2, ToInt(DailyRewardType2::Chest));
}

// The 69 and 60 are the None members of their enumerations and must load like other members. The
// count columns show that a plain int may be negative, as -1 is kept.
TEST(SheetLoader, ReadsFloatStringAndTribeColumns) {
    const auto sheet = SheetLoader::LoadText<Synergy>(
        R"({"dataArray": [{"name": "Knights", "desc": "", "effect": "armour", "tribe": 69, "synergytype": 60,
            "count1": 2, "count2": -1, "count3": -1, "value1": 12.5, "value2": 0, "value3": 0}]})",
        "Synergy.json");
    ASSERT_EQ(sheet.dataArray.size(), 1u);
    EXPECT_EQ(sheet.dataArray[0].name, "Knights");
    EXPECT_EQ(sheet.dataArray[0].tribe, ToInt(TRIBE::None));
    EXPECT_EQ(sheet.dataArray[0].synergytype, ToInt(SynergyType::None));
    EXPECT_EQ(sheet.dataArray[0].count2, -1);
    EXPECT_FLOAT_EQ(sheet.dataArray[0].value1, 12.5f);
}

TEST(SheetLoader, BadFilesAndRowsAreReportedAndSkipped) {
    struct Case {
        const char* what;
        std::string text;
        size_t rowsKept;
        int errorRow;        // -1: the file as a whole
        const char* column;  // the column named by the error ("" for none)
    };
    // A wrong type or an enumeration value out of range drops the row, while a missing column is
    // reported but keeps it. The error row counts positions in the file: in the "two" case the
    // rows are 0, 1 and 2, row 1 is dropped and two remain.
    const Case cases[] = {
        {"not JSON", R"({"dataArray": [)", 0, -1, ""},
        {"missing dataArray", R"({"SheetName": "Legion", "WorksheetName": "Daily"})", 0, -1, "dataArray"},
        {"string where an int belongs",
         DailyFile(kDay1 + R"(,{"daycount": "two", "dailyrewardtype": 0,
            "rewardcount": 1, "dailyrewardtype2": 0, "rewardcount2": 1},)" +
                   kDay2),
         2, 1, "daycount"},
        {"enumeration above its last member",
         DailyFile(R"({"daycount": 1, "dailyrewardtype": 5, "rewardcount": 1,
            "dailyrewardtype2": 0, "rewardcount2": 1},)" +
                   kDay2),
         1, 0, "dailyrewardtype"},
        {"dataArray not an array", R"({"dataArray": {"daycount": 1}})", 0, -1, "dataArray"},
        {"row not an object", DailyFile("7," + kDay1), 1, 0, ""},
        {"missing column keeps the row", DailyFile(R"({"daycount": 1, "dailyrewardtype": 0, "rewardcount": 1,
            "dailyrewardtype2": 0},)" + kDay2),
         2, 0, "rewardcount2"},
        {"negative enumeration", DailyFile(kDay1 + R"(,{"daycount": 2, "dailyrewardtype": 0, "rewardcount": 1,
            "dailyrewardtype2": -1, "rewardcount2": 1})"),
         1, 1, "dailyrewardtype2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto path = dir.Write("Daily.json", c.text);
        std::vector<SheetLoadError> errors;
        // It has to exist before the load to hear its messages, and it goes away at the end of
        // each pass, so a case sees only its own log.
        LogCapture log;
        const auto sheet = SheetLoader::LoadFile<Daily>(path, &errors);
        EXPECT_EQ(sheet.dataArray.size(), c.rowsKept);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, path);
        EXPECT_EQ(errors[0].row, c.errorRow);
        EXPECT_EQ(errors[0].column, c.column);
        // The log line names the file, and the row and column where there is one.
        EXPECT_NE(log.text.find(path), std::string::npos);
        // An error about the file as a whole has row -1, and then no row number is looked for.
        if (c.errorRow >= 0) {
            EXPECT_NE(log.text.find("row " + std::to_string(c.errorRow)), std::string::npos);
        }
        // An empty column name is found in any text, so this line demands nothing of cases without
        // a column.
        EXPECT_NE(log.text.find(c.column), std::string::npos);
    }
}

// The row tested is a Synergy row. With 69 accepted further up, 70 fixes the exact upper end of
// the tribe range.
TEST(SheetLoader, TribeOutOfRangeSkipsTheUnitRow) {
    // One member past None (69).
    const auto sheet = SheetLoader::LoadText<Synergy>(
        R"({"dataArray": [{"name": "", "desc": "", "effect": "", "tribe": 70, "synergytype": 0,
            "count1": 2, "count2": -1, "count3": -1, "value1": 1, "value2": 0, "value3": 0}]})",
        "Synergy.json");
    EXPECT_TRUE(sheet.dataArray.empty());
}

TEST(SheetLoader, MissingFilesGiveEmptySheetsAndTheSetStillLoads) {
    TempDir dir;
    dir.Write("Daily.json", DailyFile(kDay1));
    std::vector<SheetLoadError> errors;
    const auto set = SheetLoader::LoadAll(dir.Path(), &errors);
    EXPECT_EQ(errors.size(), 18u);  // every sheet file but Daily is missing
    size_t loaded = 0;
    set.ForEach([&](const auto& ptr) {
        // ASSERT returns from the lambda only, so the walk goes on with the next sheet and the
        // lines after it still run.
        ASSERT_NE(ptr, nullptr);
        loaded += ptr->dataArray.size();
    });
    // The one row is that of Daily, so the other 18 sheets exist but are empty.
    EXPECT_EQ(loaded, 1u);
    EXPECT_EQ(set.daily->dataArray.size(), 1u);
    EXPECT_EQ(SheetLoader::PathOf(dir.Path(), "UNIT"), dir.Path() + "/UNIT.json");
}
