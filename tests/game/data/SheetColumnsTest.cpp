// The column list handed to content authors (game/data/SheetColumns.json) matches the row records.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/json/Json.h"
#include "game/data/Sheets.h"

using namespace legion;

namespace {

struct ListedColumn {
    std::string name;
    std::string type;
    int max = -1;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("type", type);
        v("max", max);
    }
};
struct ListedSheet {
    std::string sheet;
    std::vector<ListedColumn> columns;
    template <class V>
    void Visit(V& v) {
        v("sheet", sheet);
        v("columns", columns);
    }
};
struct ColumnList {
    std::vector<ListedSheet> sheets;
    template <class V>
    void Visit(V& v) {
        v("sheets", sheets);
    }
};

// What a default row of the record writes for each column kind.
std::string Written(const std::string& type) {
    if (type == "string") return "\"\"";
    return type == "float" ? "0.0" : "0";
}

// The enumeration range of each column as the record states it (-1: no enumeration).
struct RangeProbe {
    std::vector<std::pair<std::string, int64_t>> columns;
    template <class M>
    void operator()(const char* name, M&) {
        columns.emplace_back(name, -1);
    }
    template <class M>
    void operator()(const char* name, M&, engine::json::IntRange range) {
        EXPECT_EQ(range.min, 0) << name;
        columns.emplace_back(name, range.max);
    }
};

}  // namespace

TEST(SheetColumns, ListMatchesEveryRowRecordInOrder) {
    std::ifstream in(LEGION_ASSETS_DIR "/../game/data/SheetColumns.json");
    ASSERT_TRUE(in) << "column list not found";
    std::stringstream text;
    text << in.rdbuf();
    ColumnList list;
    ASSERT_TRUE(
        engine::json::Read(text.str(), list, {engine::json::ReadMode::Strict, nullptr, "SheetColumns.json"}));
    ASSERT_EQ(list.sheets.size(), 19u);

    SheetSet set;
    set.ForEach([&](const auto& ptr) {
        using Sheet = SheetOf<decltype(ptr)>;
        SCOPED_TRACE(Sheet::kName);
        const auto it = std::find_if(list.sheets.begin(), list.sheets.end(),
                                     [](const ListedSheet& s) { return s.sheet == Sheet::kName; });
        ASSERT_NE(it, list.sheets.end());
        // A default row written out is exactly the listed columns, in order, with their kinds.
        std::string expected = "{";
        for (const auto& c : it->columns) {
            if (expected.size() > 1) expected += ',';
            expected += '"' + c.name + "\":" + Written(c.type);
        }
        expected += '}';
        EXPECT_EQ(engine::json::Write(typename Sheet::RowType{}), expected);
        // And each enumeration column allows the listed values 0 .. max.
        typename Sheet::RowType row;
        RangeProbe probe;
        row.Visit(probe);
        ASSERT_EQ(probe.columns.size(), it->columns.size());
        for (size_t i = 0; i < probe.columns.size(); ++i)
            EXPECT_EQ(probe.columns[i].second, it->columns[i].max) << probe.columns[i].first;
    });
}
