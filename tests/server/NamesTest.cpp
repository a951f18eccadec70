// Names: display-name rules, the case-folded key and the player-data key syntax, as tables.
#include <gtest/gtest.h>

#include "server/core/Names.h"

namespace legion::server {
namespace {

TEST(NamesTest, DisplayNameRules) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"abc", true},
        {"ab", false},                                               // under 3 code points
        {"sixteen_chars_ok", true},                                  // 16
        {"seventeen_chars_x", false},                                // 17
        {"\xC3\xA9\xC3\xA9\xC3\xA9", true},                          // 3 two-byte code points (6 bytes)
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},  // 3 four-byte emoji
        {"tab\there", false},                                        // C0 control
        {"del\x7Fx", false},                                         // DEL
        {"c1\xC2\x85x", false},                                      // NEL, a C1 control
        {"bad\xC3", false},                                          // truncated UTF-8
        {"\xC0\xAF\x61\x62", false},                                 // overlong form
        {"\xED\xA0\x80xyz", false},                                  // surrogate
        {"';--", true},                                              // just characters to the server
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidName(c.name), c.valid) << c.name;
}

TEST(NamesTest, KeyIgnoresCase) {
    EXPECT_EQ(NameKey("Alice"), NameKey("aLICE"));
    EXPECT_EQ(NameKey("\xC3\x89lan"), NameKey("\xC3\xA9LAN"));  // É / é
    EXPECT_EQ(NameKey("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"),
              NameKey("\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD"));  // Иван
    EXPECT_NE(NameKey("alice"), NameKey("alicf"));
    EXPECT_EQ(NameKey("\xF0\x9F\x98\x80x"), "\xF0\x9F\x98\x80x");  // no case: unchanged
}

TEST(NamesTest, DataKeys) {
    EXPECT_TRUE(IsValidDataKey("general_savedata"));
    EXPECT_TRUE(IsValidDataKey(std::string(64, 'k')));
    EXPECT_FALSE(IsValidDataKey(std::string(65, 'k')));
    EXPECT_FALSE(IsValidDataKey(""));
    for (const char* bad : {"a-b", "a b", "a.b", "';--", "\xC3\xA9"})
        EXPECT_FALSE(IsValidDataKey(bad)) << bad;
}

}  // namespace
}  // namespace legion::server
