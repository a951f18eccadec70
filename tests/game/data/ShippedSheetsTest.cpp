// The shipped sheets: every file loads without error, meets the content check and has rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/SheetCheck.h"
#include "game/data/SheetLoader.h"

using namespace legion;

// Load errors and content problems are nonfatal failures, so one run lists them together.
TEST(ShippedSheets, LoadCleanlyAndMeetTheContentCheck) {
    const std::string dir = LEGION_ASSETS_DIR "/sheets";
    // Skips instead of failing when the directory is absent.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shipped sheets yet in " << dir;

    std::vector<SheetLoadError> errors;
    const auto sheets = SheetLoader::LoadAll(dir, &errors);
    for (const auto& e : errors)
        ADD_FAILURE() << e.file << " row " << e.row << " " << e.column << ": " << e.message;

    for (const auto& p : SheetCheck::Run(sheets))
        ADD_FAILURE() << p.sheet << " row " << p.row << ": " << p.message;

    sheets.ForEach([](const auto& ptr) {
        using Sheet = SheetOf<decltype(ptr)>;
        // The fatal assert returns from this lambda only, not from the test, and keeps the next
        // line from dereferencing a null sheet.
        ASSERT_NE(ptr, nullptr) << Sheet::kName;
        EXPECT_FALSE(ptr->dataArray.empty()) << Sheet::kName << " has no rows";
    });
}
