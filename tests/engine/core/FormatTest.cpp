// Tests of Format: the number formats, composite patterns and hex colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Format.h"

namespace engine {
namespace {

// Checks Format's number text, composite patterns and hex colours against hand-written tables and,
// for F, against a second way of computing the same answer. ExactFixed prints the full decimal
// expansion of a double and rounds it digit by digit as text, and a seeded random test compares F
// with it. FixedCase rows give F and N the same value and decimals, so the two expected texts
// differ only in grouping commas.
struct FixedCase {
    double value;
    int decimals;
    const char* f;
    const char* n;
};

TEST(FormatTest, FixedAndGroupedTable) {
    // Rounding goes by the stored binary value, not the literal: 2.5 is an exact tie and gives 3,
    // while 2.675 is held just below the tie and gives 2.67. A negative value that rounds to zero
    // keeps its sign, so -0.04 gives -0.0.
    const FixedCase cases[] = {
        {2.5, 0, "3", "3"},
        {3.5, 0, "4", "4"},
        {-2.5, 0, "-3", "-3"},
        {0.125, 2, "0.13", "0.13"},
        {1.005, 2, "1.00", "1.00"},  // stored as 1.00499999999999989...
        {2.675, 2, "2.67", "2.67"},
        {0.05, 1, "0.1", "0.1"},  // stored as 0.05000000000000000277
        {1234.5, 1, "1234.5", "1,234.5"},
        {-1234.5, 1, "-1234.5", "-1,234.5"},
        {999.95, 1, "1000.0", "1,000.0"},  // stored above .95: carries into a new digit
        {1234567.25, 1, "1234567.3", "1,234,567.3"},
        {0.0, 2, "0.00", "0.00"},
        {-0.04, 1, "-0.0", "-0.0"},
        {99.5, 0, "100", "100"},
        {123.0, 0, "123", "123"},
        {100, 1, "100.0", "100.0"},
        {1e16, 0, "10000000000000000", "10,000,000,000,000,000"},
        {0.5, 0, "1", "1"},
        {-0.5, 0, "-1", "-1"},
        {4503599627370495.5, 0, "4503599627370496", "4,503,599,627,370,496"},  // a tie just below 2^52
        {900719925474099.25, 1, "900719925474099.3", "900,719,925,474,099.3"},
        {1e-300, 2, "0.00", "0.00"},
        {-1e-320, 1, "-0.0", "-0.0"},
        {12.375f, 2, "12.38", "12.38"},
        {0.1f * 100.0f, 1, "10.0", "10.0"},
        {std::numeric_limits<double>::infinity(), 1, "Infinity", "Infinity"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(Format::F(c.value, c.decimals), c.f) << c.value;
        EXPECT_EQ(Format::N(c.value, c.decimals), c.n) << c.value;
    }
    EXPECT_EQ(Format::F(std::nan(""), 2), "NaN");
}

// The exact decimal expansion (a double has at most 1074 decimals) rounded half away from zero.
std::string ExactFixed(double v, int decimals) {
    // Room for the largest double: 309 integer digits, the point, 1100 decimals and the terminator
    // make 1411.
    static char buf[1500];
    // Asking for more than 1074 decimals leaves snprintf nothing to round, so the only rounding is
    // the one below. The sign is dropped here and put back at the end.
    std::snprintf(buf, sizeof buf, "%.*f", 1100, std::fabs(v));
    std::string s = buf;
    size_t dot = s.find('.');
    // The point is left out so that a carry can run across it. 999.95 at one decimal becomes 9999,
    // then 0000, then 10000, and is split again as 1000.0.
    std::string digits = s.substr(0, dot) + s.substr(dot + 1, static_cast<size_t>(decimals));
    // The expansion is exact, so the first dropped digit alone tells whether the rest is at least
    // half.
    if (s[dot + 1 + static_cast<size_t>(decimals)] >= '5') {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // Reached only when all the digits were nines; they are zeros by now and need a new
        // leading 1.
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    // Counted after the carry, which may have added an integer digit.
    size_t intDigits = digits.size() - static_cast<size_t>(decimals);
    std::string out = std::signbit(v) ? "-" : "";
    out += digits.substr(0, intDigits);
    if (decimals > 0) out += "." + digits.substr(intDigits);
    return out;
}

TEST(FormatTest, FixedMatchesTheExactExpansionOverRandomValues) {
    std::mt19937 gen(14);
    std::uniform_real_distribution<float> wide(-2e6f, 2e6f);
    std::uniform_int_distribution<int> small(-4000, 4000);
    std::uniform_real_distribution<double> full(-1e4, 1e4);
    for (int i = 0; i < 30000; ++i) {
        // Dividing by 6 first pairs each source with each number of decimals. With i % 4, case 0
        // would only ever see 0 and 2 decimals.
        int decimals = (i / 6) % 4;
        double v;
        switch (i % 6) {
            case 4:
                v = full(gen);
                break;  // doubles whose scaled value is rarely exact
            case 5:
                // Scaled values either side of 2^53, where whole numbers stop being exact.
                v = (9007199254740992.0 + small(gen)) / std::pow(10.0, decimals);
                break;
            case 0:
                v = wide(gen);
                break;  // damage totals (floats)
            case 1:
                v = small(gen) / 8.0;
                break;  // halves and eighths: ties
            case 2:
                v = static_cast<float>(small(gen) * 0.05f);
                break;
            default:
                // Here i % 12 is 3 or 9, so the integer is divided by 8 or 512. For example, 32 /
                // 512 = 0.0625 is a tie at three decimals.
                v = std::ldexp(small(gen), -(i % 12));
                break;  // ties at every place
        }
        ASSERT_EQ(Format::F(v, decimals), ExactFixed(v, decimals)) << v << " at " << decimals;
    }
}

// Floats show up to seven significant digits. The exponent form starts at 1E+07 and below 0.0001,
// and negative zero loses its sign, unlike in F.
TEST(FormatTest, FloatGeneralTable) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.15f * 100, "15"},
        {12.5f, "12.5"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.1f, "0.1"},
        {-3.75f, "-3.75"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f / 3, "0.3333333"},
        {100.0f, "100"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {1.5e-7f, "1.5E-07"},
        {2.0f / 3, "0.6666667"},
        {1234568.5f, "1234569"},  // exact tie: half away from zero, not to even
    };
    for (const Case& c : cases) EXPECT_EQ(Format::General(c.value), c.text) << c.value;
}

TEST(FormatTest, DoubleGeneralUsesFifteenDigits) {
    EXPECT_EQ(Format::General(0.1 + 0.2), "0.3");
    EXPECT_EQ(Format::General(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(Format::General(1e15), "1E+15");
    EXPECT_EQ(Format::General(123456789012345.0), "123456789012345");
    EXPECT_EQ(Format::General(1e100), "1E+100");
}

TEST(FormatTest, IntegersAndZeroPadding) {
    EXPECT_EQ(Format::Int(-42), "-42");
    EXPECT_EQ(Format::D(5, 2), "05");
    EXPECT_EQ(Format::D(123, 2), "123");
    EXPECT_EQ(Format::D(-5, 3), "-005");
    // The minimum has no positive counterpart in 64 bits, so its digits cannot come from simply
    // negating it.
    EXPECT_EQ(Format::D(INT64_MIN, 1), "-9223372036854775808");
}

TEST(FormatTest, CompositePatterns) {
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {Format::Apply("{0}/{1}", 3, 10), "3/10"},
        {Format::Apply("Lv.{0:D2}", 7), "Lv.07"},
        {Format::Apply("{0:F1}%", 12.25f), "12.3%"},
        {Format::Apply("{0:N1}", 1234.5), "1,234.5"},
        {Format::Apply("{1} {0}", std::string("world"), "hello"), "hello world"},
        {Format::Apply("{{{0}}}", 5), "{5}"},
        {Format::Apply("{0}", 0.15f * 100), "15"},
        {Format::Apply("{0}", 0.1), "0.1"},
        {Format::Apply("{0}", true), "True"},
        {Format::Apply("[{0,4}|{1,-3}]", 7, "ab"), "[   7|ab ]"},
        {Format::Apply("{0:F}", 2), "2.00"},
        {Format::Apply("{0:X4}", 255), "00FF"},
        {Format::Apply("{0} {0}", 1), "1 1"},
        {Format::Apply("no args"), "no args"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Text that is not a usable item is copied as it stands, and scanning goes on after it: {x} stays
// while the later {0} is still filled.
TEST(FormatTest, MalformedPatternsKeepTheirText) {
    EXPECT_EQ(Format::Apply("{1}", 5), "{1}");
    EXPECT_EQ(Format::Apply("a {0", 5), "a {0");
    EXPECT_EQ(Format::Apply("{x} {0}", 5), "{x} 5");
    EXPECT_EQ(Format::Apply("{0:D2}", 1.5f), "1.5");  // D is for integers only
}

TEST(FormatTest, HtmlColours) {
    auto c = ParseHtmlColor("FAB037");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 250 / 255.0f);
    EXPECT_FLOAT_EQ(c->g, 176 / 255.0f);
    EXPECT_FLOAT_EQ(c->b, 55 / 255.0f);
    EXPECT_FLOAT_EQ(c->a, 1.0f);
    EXPECT_EQ(ParseHtmlColor("#FAB037"), c);
    auto withAlpha = ParseHtmlColor("#fab037cc");
    ASSERT_TRUE(withAlpha);
    EXPECT_FLOAT_EQ(withAlpha->a, 204 / 255.0f);
    EXPECT_EQ(ToHtmlRGBA(*withAlpha), "FAB037CC");
    EXPECT_EQ(ToHtmlRGB(*c), "FAB037");
    EXPECT_EQ(ParseHtmlColor("#FFF"), Color(1, 1, 1, 1));
    // Channels are clamped before conversion, and 0.5 * 255 = 127.5 rounds up to 128, hex 80.
    EXPECT_EQ(ToHtmlRGB(Color(2.0f, -1.0f, 0.5f)), "FF0080");
    // Wrong lengths and non-hex characters give no colour. The inner space matters because number
    // parsers such as strtol skip leading blanks and would accept " 4" as a pair.
    for (const char* bad : {"", "#", "FAB03", "#FAB037C", "GGGGGG", "#FAB037CC00", "12 456"}) {
        EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine
