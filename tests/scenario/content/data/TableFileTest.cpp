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

}  // namespace
