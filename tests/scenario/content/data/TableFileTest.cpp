// Table files: a text read again is not parsed again, yet every caller gets the file's record of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/data/TableFile.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

struct Rows {
    std::string source;
    std::vector<int> rows;
    template <class V>
    void Visit(V& v) {
        v("source", source);
        v("rows", rows);
    }
};

class TableFileTest : public engine::testing::TempDirTest {
  protected:
    void Write(const std::string& text) { std::ofstream(Path("rows.json")) << text; }
    bool Read(Rows& out) { return ReadTableFile(Path("rows.json"), "Row table", "a row table", out); }
};

TEST_F(TableFileTest, EachReadGetsTheFilesRecordOfItsOwn) {
    Write(R"({"source": "first", "rows": [1, 2]})");
    Rows a;
    ASSERT_TRUE(Read(a));
    EXPECT_EQ(a.rows, (std::vector<int>{1, 2}));
    // A scene that changes its copy changes nothing the next one reads.
    a.rows.push_back(3);
    a.source = "changed";
    Rows b;
    ASSERT_TRUE(Read(b));
    EXPECT_EQ(b.source, "first");
    EXPECT_EQ(b.rows, (std::vector<int>{1, 2}));
    // Another text at the same path is read as it now is.
    Write(R"({"source": "second", "rows": [7]})");
    Rows c;
    ASSERT_TRUE(Read(c));
    EXPECT_EQ(c.source, "second");
    EXPECT_EQ(c.rows, (std::vector<int>{7}));
    EXPECT_TRUE(logs_.empty());
}

TEST_F(TableFileTest, ATableItsReaderKeepsIsParsedOnEachRead) {
    // A wrong element is logged by each parse of the text, and skipped.
    Write(R"({"source": "first", "rows": [1, "x", 2]})");
    struct Step {
        bool keep;
        size_t logged;  // lines logged so far
    };
    for (const Step& step : {Step{false, 1}, Step{false, 2}, Step{true, 3}, Step{true, 3}}) {
        Rows r;
        ASSERT_TRUE(ReadTableFile(Path("rows.json"), "Row table", "a row table", r, step.keep));
        EXPECT_EQ(r.source, "first");
        EXPECT_EQ(r.rows, (std::vector<int>{1, 2}));
        EXPECT_EQ(logs_.size(), step.logged);
    }
}

TEST_F(TableFileTest, AbsentAndBrokenFilesFailWithTheirLine) {
    Rows r;
    r.source = "keep";
    EXPECT_FALSE(Read(r));
    EXPECT_TRUE(Logged("Row table " + Path("rows.json") + ": cannot be read"));
    Write(R"({"source": "first", "rows": [1, 2]})");
    ASSERT_TRUE(Read(r));
    Write("[1, 2");
    r.source = "keep";
    EXPECT_FALSE(Read(r));
    EXPECT_EQ(r.source, "keep");
    EXPECT_TRUE(Logged("Row table " + Path("rows.json") + ": not a row table"));
}

TEST_F(TableFileTest, AReadAheadIsTakenByTheReadOfItsPathWithItsLinesWrittenThere) {
    Write(R"({"source": "ahead", "rows": [1, "x", 2]})");
    PreloadTableFile<Rows>(Path("rows.json"), "Row table", "a row table");
    EXPECT_TRUE(logs_.empty());  // held by the worker
    Rows r;
    ASSERT_TRUE(Read(r));
    EXPECT_EQ(r.source, "ahead");
    EXPECT_EQ(r.rows, (std::vector<int>{1, 2}));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("rows[1]"), std::string::npos) << logs_[0];
    // Kept as a read on this thread keeps it: read again without a parse, so without the line.
    Rows again;
    ASSERT_TRUE(Read(again));
    EXPECT_EQ(again.rows, r.rows);
    EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(TableFileTest, AFailedReadAheadIsReportedOnceByTheRead) {
    PreloadTableFile<Rows>(Path("rows.json"), "Row table", "a row table");
    Rows r;
    r.source = "keep";
    EXPECT_FALSE(Read(r));
    EXPECT_EQ(r.source, "keep");
    EXPECT_EQ(logs_, (std::vector<std::string>{"Row table " + Path("rows.json") + ": cannot be read"}));
}

TEST_F(TableFileTest, AReadAheadOfAnotherPathLeavesNothingKept) {
    std::ofstream(Path("other.json")) << R"({"rows": [5, "x"]})";
    Write(R"({"rows": [4]})");
    PreloadTableFile<Rows>(Path("other.json"), "Row table", "a row table");
    Rows r;
    ASSERT_TRUE(Read(r));
    EXPECT_EQ(r.rows, (std::vector<int>{4}));
    EXPECT_TRUE(logs_.empty());
    // The other file is parsed when it is read, as a first read is: its line is written then.
    Rows other;
    ASSERT_TRUE(ReadTableFile(Path("other.json"), "Row table", "a row table", other));
    EXPECT_EQ(other.rows, (std::vector<int>{5}));
    EXPECT_EQ(logs_.size(), 1u);
}

// A table kept by KeptTable whose load logs one line per bad row.
struct KeptRows {
    std::vector<int> rows;
    static bool Load(KeptRows& out, const std::string& path) {
        Rows raw;
        if (!ReadTableFile(path, "Kept table", "a kept table", raw, false)) return false;
        for (int r : raw.rows) {
            if (r < 0) {
                engine::Debug::LogWarning("Kept table {}: row {} skipped", path, r);
                continue;
            }
            out.rows.push_back(r);
        }
        return true;
    }
};

TEST_F(TableFileTest, AReadAheadIsTakenWhereTheTableIsFirstReadWithItsLogLines) {
    Write(R"({"source": "ahead", "rows": [1, -2, 3, "x"]})");
    const std::string path = Path("rows.json");
    PreloadKeptTable<KeptRows>(path, &KeptRows::Load);
    // The worker's lines are held: none reaches the log before the table is taken.
    const std::vector<std::string> before = logs_;
    engine::Debug::LogWarning("marker");
    const KeptRows& table = KeptTable<KeptRows>(path, &KeptRows::Load);
    EXPECT_EQ(table.rows, (std::vector<int>{1, 3}));
    EXPECT_TRUE(before.empty());
    // The read's lines come after the marker, where a read without the read ahead writes them.
    ASSERT_EQ(logs_.size(), 3u);
    EXPECT_EQ(logs_[0], "marker");
    EXPECT_NE(logs_[1].find("rows[3]"), std::string::npos);
    EXPECT_EQ(logs_[2], "Kept table " + path + ": row -2 skipped");
    // Kept: neither read again nor logged again, and a read ahead of the kept path does nothing.
    PreloadKeptTable<KeptRows>(path, &KeptRows::Load);
    EXPECT_EQ(&KeptTable<KeptRows>(path, &KeptRows::Load), &table);
    EXPECT_EQ(logs_.size(), 3u);
}

TEST_F(TableFileTest, AReadAheadOfAnotherPathIsDroppedUnusedAndLeavesNoLines) {
    std::ofstream(Path("other.json")) << R"({"rows": [-1]})";
    Write(R"({"rows": [4]})");
    PreloadKeptTable<KeptRows>(Path("other.json"), &KeptRows::Load);
    const KeptRows& table = KeptTable<KeptRows>(Path("rows.json"), &KeptRows::Load);
    EXPECT_EQ(table.rows, (std::vector<int>{4}));
    EXPECT_TRUE(logs_.empty());
}

}  // namespace
