// Tests of DateTime: tick origin, calendar round trips, compact format, differences.
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"

namespace engine {
namespace {

// Checks DateTime as a count of ticks from the start of year 1, and the calendar fields, text and
// differences derived from it. Fixed dates go in, and ticks, compact text or another DateTime come
// out. Bad text gives an empty optional, while impossible dates and overflowing sums end at a
// limit value.
TEST(DateTimeTest, EarliestTimeIsYearOneAtTickZero) {
    DateTime min = DateTime::MinValue();
    EXPECT_EQ(min.Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(min.ToString("yyyyMMddHHmmss"), "00010101000000");
    EXPECT_EQ(DateTime(), min);
}

// The days between the two dates number 719,162; times 86,400 seconds and 10,000,000 ticks a
// second, that gives the figure below.
TEST(DateTimeTest, TicksMatchTheDotNetOrigin) {
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000LL);
    EXPECT_EQ(DateTime::MaxValue().ToString("yyyyMMddHHmmss"), "99991231235959");
}

TEST(DateTimeTest, CompactFormatRoundTrips) {
    // Takes in both ends of the range, a leap day, and 1 March 1900, which follows 28 February
    // because 1900 is not a leap year.
    for (DateTime t :
         {DateTime(2026, 12, 25, 20, 53, 3), DateTime(2024, 2, 29, 23, 59, 59), DateTime(1, 1, 1),
          DateTime(9999, 12, 31, 23, 59, 59), DateTime(1900, 3, 1, 0, 0, 1)}) {
        std::string s = t.ToString("yyyyMMddHHmmss");
        auto back = DateTime::ParseCompact(s);
        ASSERT_TRUE(back.has_value()) << s;
        EXPECT_EQ(*back, t) << s;
    }
    EXPECT_EQ(DateTime(2026, 12, 25, 20, 53, 3).ToString(), "2026-12-25T20:53:03Z");
}

TEST(DateTimeTest, ParseRejectsBadInput) {
    // In turn: empty, 13 digits, 15 digits, separators, month 13, 29 February in a common year,
    // hour 24, a letter, and year 0.
    for (const char* bad : {"", "2026122520530", "202612252053031", "2026-12-25 20", "20261325000000",
                            "20230229000000", "20261225240000", "2026122520x303", "00000101000000"}) {
        EXPECT_FALSE(DateTime::ParseCompact(bad).has_value()) << bad;
    }
}

TEST(DateTimeTest, SecondsBetweenAndAddition) {
    DateTime a(2026, 12, 31, 23, 59, 30);
    DateTime b = a.AddSeconds(45);
    // 30 of the 45 seconds reach midnight and the other 15 fall in the new year.
    EXPECT_EQ(b, DateTime(2027, 1, 1, 0, 0, 15));
    EXPECT_DOUBLE_EQ((b - a).TotalSeconds(), 45.0);
    EXPECT_DOUBLE_EQ((a - b).TotalSeconds(), -45.0);
    EXPECT_DOUBLE_EQ((a.AddDays(2) - a).TotalDays(), 2.0);
    EXPECT_LT(a, b);
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).Days(), 29);
}

TEST(DateTimeTest, OutOfRangeArithmeticClamps) {
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // An impossible date does not throw; it becomes MinValue, which a caller cannot tell from a
    // real 0001-01-01.
    EXPECT_EQ(DateTime(2026, 2, 30), DateTime::MinValue());
}

TEST(DateTimeTest, UtcNowIsPlausible) {
    DateTime now = DateTime::UtcNow();
    EXPECT_GT(now, DateTime(2020, 1, 1));
    EXPECT_LT(now, DateTime(2200, 1, 1));
}

}  // namespace
}  // namespace engine
