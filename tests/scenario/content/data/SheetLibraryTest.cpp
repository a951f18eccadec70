// Sheet library: a load on a worker thread writes the same log lines as a load in place, when asked.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "content/data/SheetLibrary.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

class SheetLibraryTest : public engine::testing::TempDirTest {};

TEST_F(SheetLibraryTest, AHeldLoadWritesTheInPlaceLoadsLinesOnlyWhenAsked) {
    // A broken sheet, a row of the wrong type; every other sheet is missing.
    std::ofstream(Path("Daily.json")) << "{\"dataArray\": [";
    std::ofstream(Path("Shop.json")) << R"({"dataArray": [{"key": "one"}]})";
    SheetLibrary inPlace(dir_);
    const std::vector<std::string> expected = logs_;
    ASSERT_FALSE(expected.empty());
    logs_.clear();

    SheetLibrary held =
        std::async(std::launch::async, [this] { return SheetLibrary(dir_, SheetLibrary::HoldLog{}); }).get();
    EXPECT_TRUE(logs_.empty());
    EXPECT_EQ(held.LoadErrors().size(), inPlace.LoadErrors().size());
    EXPECT_EQ(held.Problems().size(), inPlace.Problems().size());
    held.WriteHeldLog();
    EXPECT_EQ(logs_, expected);
    held.WriteHeldLog();  // written once
    EXPECT_EQ(logs_, expected);
}

}  // namespace
