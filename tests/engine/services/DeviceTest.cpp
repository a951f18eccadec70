// Tests of Device: a stable device id kept in the settings, version, URL checks.
#include <cstdlib>

#include "engine/services/Device.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/engine/TempDirTest.h"
#include "tests/engine/store/PowerCutVfs.h"

namespace engine {
namespace {

// Checks the device id against settings databases in a temporary directory, and the version and
// URL functions without any database. PlayerPrefs is shared by the whole process, and the id
// belongs to whichever database is open, so tests open one before asking for the id and close it
// before opening another. Reading the key back through PlayerPrefs shows that the id was stored
// and not just returned.
class DeviceTest : public testing::TempDirTest {
  protected:
    // Runs even after a failed ASSERT, so no test leaves its database open for the next. The close
    // comes before the base class tears down the directory that holds the file.
    void TearDown() override {
        PlayerPrefs::Close();
        TempDirTest::TearDown();
    }
};

TEST_F(DeviceTest, IdIsGeneratedOnceAndSurvivesReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(Path("save.db")));
    std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(Path("save.db")));
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);
    // The stored value is compared too, as equal return values alone could also come from a copy
    // kept in memory.
    EXPECT_EQ(PlayerPrefs::GetString(Device::kDeviceIdKey), id);
}

using DevicePowerCutTest = testing::PowerCutTest;

// A new id stands for the guest account made with it: a power cut right after must not lose it.
TEST_F(DevicePowerCutTest, NewIdSurvivesAPowerCut) {
    auto [live, cut] = LiveAndCut("");
    ASSERT_TRUE(PlayerPrefs::Open(live + "/save.db"));
    std::string id = Device::DeviceUniqueIdentifier();
    // The cut comes while the database is still open, with no Close before it, so the id survives
    // only if DeviceUniqueIdentifier made it durable before returning.
    CutInto(live, cut);
    ASSERT_TRUE(PlayerPrefs::Open(cut + "/save.db"));
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, MalformedStoredIdIsReplaced) {
    ASSERT_TRUE(PlayerPrefs::Open(Path("save.db")));
    // Nine characters and not hexadecimal: finding a value under the key is not enough, its form
    // is checked as well.
    PlayerPrefs::SetString(Device::kDeviceIdKey, "not-an-id");
    std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(PlayerPrefs::GetString(Device::kDeviceIdKey), id);
}

TEST_F(DeviceTest, DifferentDatabasesGetDifferentIds) {
    ASSERT_TRUE(PlayerPrefs::Open(Path("a.db")));
    std::string a = Device::DeviceUniqueIdentifier();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(Path("b.db")));
    // Ids go with the database, not the machine: two databases on one device get two ids.
    EXPECT_NE(Device::DeviceUniqueIdentifier(), a);
}

TEST(DeviceInfoTest, VersionComesFromTheBuild) {
    EXPECT_EQ(Device::AppVersion(), LEGION_VERSION);
}

TEST(DeviceInfoTest, OnlyPlainWebUrlsAreOpenable) {
    // The scheme is matched without regard to case, and a query and fragment are allowed.
    for (const char* ok : {"https://example.org", "http://example.org/a?b=c#d", "HTTPS://Example.org/x"}) {
        EXPECT_TRUE(Device::IsOpenableURL(ok)) << ok;
    }
    // Covers other schemes, a missing host, spaces and control characters, a host that begins with
    // a dash, and bytes outside ASCII.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https:///path",
                            "http://a b", "https://x.org/\n", "https://-oProxyCommand=x", "ftp://x.org",
                            "https://x.org/$(reboot)\x01", "http://\xc3\xa9.org"}) {
        EXPECT_FALSE(Device::IsOpenableURL(bad)) << bad;
    }
}

TEST(DeviceInfoTest, OpenUrlWithoutDesktopDoesNothing) {
    // Copied into strings because the pointers from getenv may no longer be valid after unsetenv.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(Device::OpenURL("https://example.org"));
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    // Puts the environment back for later tests; a variable that was unset or empty stays unset.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

}  // namespace
}  // namespace engine
