// Tests of PlayerPrefs: defaults, types, deletion, use before Open, what a power cut keeps.
#include "engine/store/PlayerPrefs.h"
#include "tests/engine/TempDirTest.h"
#include "tests/engine/store/PowerCutVfs.h"

namespace engine {
namespace {

// Checks the settings through PlayerPrefs' static functions, which share one open file per
// process, so the fixture opens it before each test and closes it before the temporary directory
// is torn down. Tests that need another state close and reopen it themselves. The power-cut test
// uses a different fixture, whose file layer keeps only synced content.
class PlayerPrefsTest : public testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(PlayerPrefs::Open(Path("save.db")));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        TempDirTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, DefaultsWhenAbsent) {
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("a"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("a", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "");
    EXPECT_EQ(PlayerPrefs::GetString("a", "x"), "x");
    // The reads above passed defaults, and none of them was stored as a value.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAcrossReopen) {
    PlayerPrefs::SetInt("i", -12);
    PlayerPrefs::SetFloat("f", 0.7f);
    PlayerPrefs::SetString("s", "한국어");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(Path("save.db")));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -12);
    // Exact comparison holds because a float widened to SQLite's 8-byte real and narrowed again is
    // unchanged.
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.7f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "한국어");
    // Another type reads as absent.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 1.0f), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 2), 2);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, UseBeforeOpenGivesDefaultsAndDropsSets) {
    // Undoes the opening done in SetUp to reach the unopened state.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(Logged("before Open"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
    ASSERT_TRUE(PlayerPrefs::Open(Path("save.db")));
    // The early set was dropped, not held back until the file opened.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

using PlayerPrefsPowerCutTest = testing::PowerCutTest;

// A setting written on a fresh save file and then cut off by a power cut: Save() is what keeps it.
TEST_F(PlayerPrefsPowerCutTest, SaveKeepsSettingsThroughAPowerCut) {
    struct Case {
        const char* name;
        bool save;
        bool kept;
    };
    // The name is also the directory prefix ("saved" gives "savedlive" and "savedcut"), so the two
    // cases share no files.
    for (const Case& c : {Case{"saved", true, true}, Case{"not-saved", false, false}}) {
        SCOPED_TRACE(c.name);
        auto [live, cut] = LiveAndCut(c.name);
        ASSERT_TRUE(PlayerPrefs::Open(live + "/save.db"));
        PlayerPrefs::SetString("s", "kept");
        if (c.save) PlayerPrefs::Save();
        // Taken while the live file is still open. Closing it first could sync the unsaved
        // setting, and the "not-saved" case would then find it.
        CutInto(live, cut);
        ASSERT_TRUE(PlayerPrefs::Open(cut + "/save.db"));
        // A lost setting reads as the default, an empty string.
        EXPECT_EQ(PlayerPrefs::GetString("s"), c.kept ? "kept" : "");
        PlayerPrefs::Close();
    }
}

}  // namespace
}  // namespace engine
