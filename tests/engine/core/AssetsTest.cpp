// Tests of reading a whole file: every size around the read's piece, bytes as they stand, refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "tests/engine/TempDirTest.h"

namespace engine {
namespace {

using AssetsReadTest = testing::TempDirTest;

// Sizes sit just under, at and just over likely buffer limits, with an empty file at one end and
// one of several pieces at the other.
TEST_F(AssetsReadTest, AWholeFileIsReadAsItStands) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{65535}, size_t{65536},
                        size_t{65537}, size_t{300001}}) {
        std::string bytes(size, '\0');
        // The i / 7 term stretches the pattern's period from 256 to 896 bytes. Neither 4096 nor
        // 65536 is a multiple of 896, so a repeated or misplaced piece of such a size would show.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) % 256);  // NULs too
        const std::string path = Path("file-" + std::to_string(size));
        std::ofstream(path, std::ios::binary) << bytes;
        std::string out = "left from before";
        bool opened = false;
        ASSERT_TRUE(Assets::ReadText(path, out, &opened)) << size;
        EXPECT_TRUE(opened);
        EXPECT_EQ(out.size(), size);
        // Compared inside EXPECT_TRUE so that a failure does not print up to 300001 raw bytes.
        EXPECT_TRUE(out == bytes) << size;
    }
}

TEST_F(AssetsReadTest, WhatCannotBeOpenedOrReadLeavesNothing) {
    struct Case {
        std::string path;
        bool opened;
    };
    std::filesystem::create_directory(Path("dir"));
    // A directory can be opened but not read, so the flag tells that case from a missing path.
    for (const Case& c : {Case{Path("missing.json"), false}, Case{Path("dir"), true}}) {
        std::string out = "left from before";
        // Starts at the opposite of the expected value, so the call has to set it.
        bool opened = !c.opened;
        EXPECT_FALSE(Assets::ReadText(c.path, out, &opened)) << c.path;
        EXPECT_EQ(opened, c.opened) << c.path;
        EXPECT_TRUE(out.empty()) << c.path;
    }
}

}  // namespace
}  // namespace engine
