// Tests of the JSON record helpers: order, tolerance of missing and wrong members, the list wrapper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/json/Json.h"

namespace engine::json {
namespace {

// Writes records to JSON text, reads them back and checks what happens to missing, wrong, repeated
// and extreme values. Each record names its members once in a Visit template, which serves writing
// and reading alike, so the order of calls there is the order of the text written. Reading starts
// from the values a record already holds and replaces those the text supplies. Lenient reading
// notes a fault and goes on, while strict reading fails on it. The later tests compare numbers bit
// for bit with strtod and use JsonDocument to reach single members and array elements.
enum class Tribe { Human = 0, Orc = 1, Elf = 2 };

// The defaults matter to the tests: unitLv starts at 1, so a member left alone can be told from
// one read as zero.
struct HeroSaveStruct {
    std::string unitKey;
    int unitLv = 1;
    std::vector<int> list;
    template <class V>
    void Visit(V& v) {
        v("unitKey", unitKey);
        v("unitLv", unitLv);
        v("list", list);
    }
};

// Has a member of each kind the helpers handle, down to lists of records and lists of lists.
struct Party {
    float power = 0.5f;
    bool active = false;
    int64_t gold = 0;
    Tribe tribe = Tribe::Human;
    int race = 3;
    double ratio = 0;
    std::vector<HeroSaveStruct> heroes;
    std::vector<std::vector<int>> grid;
    template <class V>
    void Visit(V& v) {
        v("power", power);
        v("active", active);
        v("gold", gold);
        v("tribe", tribe);
        // The bounds are inclusive and are applied on reading: the tests below take 69 and refuse
        // 70 and -1.
        v("race", race, IntRange{0, 69});
        v("ratio", ratio);
        v("heroes", heroes);
        v("grid", grid);
    }
};

struct A {
    int a = 1;
    template <class V>
    void Visit(V& v) {
        v("a", a);
    }
};

struct OneFloat {
    float v = 0.1f;
    template <class V>
    void Visit(V& vis) {
        vis("v", v);
    }
};

struct OneInt {
    int v = 0;
    template <class V>
    void Visit(V& vis) {
        vis("v", v);
    }
};

// With errors left null, a failure shows just in the result of Read. The list stays the caller's
// and must outlive the read.
ReadOptions Strict(std::vector<ReadError>* errors = nullptr) {
    ReadOptions o;
    o.mode = ReadMode::Strict;
    o.errors = errors;
    o.context = "test";
    return o;
}

TEST(JsonWriteTest, MembersInDeclarationOrder) {
    HeroSaveStruct h{"Z_knight", 7, {3, 1}};
    EXPECT_EQ(Write(h), R"({"unitKey":"Z_knight","unitLv":7,"list":[3,1]})");
    Party p;
    p.tribe = Tribe::Elf;
    p.heroes.push_back(h);
    p.grid = {{1, 2}, {}};
    // An enum is written as its number, a whole double keeps its point as 0.0, and an empty inner
    // list stays [].
    EXPECT_EQ(Write(p), R"({"power":0.5,"active":false,"gold":0,"tribe":2,"race":3,"ratio":0.0,)"
                        R"("heroes":[{"unitKey":"Z_knight","unitLv":7,"list":[3,1]}],"grid":[[1,2],[]]})");
}

TEST(JsonWriteTest, WrapperText) {
    EXPECT_EQ(Write(Serialization<A>{}), R"({"target":[]})");
    EXPECT_EQ(Write(Serialization<A>{{A{}}}), R"({"target":[{"a":1}]})");
    EXPECT_EQ(Write(Serialization<int>{{4, 5}}), R"({"target":[4,5]})");
    EXPECT_EQ(Write(Serialization<std::string>{{"x"}}), R"({"target":["x"]})");
    Serialization<std::string> back;
    ASSERT_TRUE(Read(R"({"target":["p","q"]})", back));
    EXPECT_EQ(back.target, (std::vector<std::string>{"p", "q"}));
}

TEST(JsonWriteTest, FloatsRoundTripWithShortestText) {
    // Includes the largest finite float, the smallest one above zero, and 16777217, which a float
    // cannot hold and which becomes 16777216 before it is written.
    for (float f : {0.1f, 1.0f / 3, 3.4028235e38f, 1e-45f, -2.5f, 16777217.0f, 0.15f * 100}) {
        OneFloat in{f}, out{0};
        std::string text = Write(in);
        ASSERT_TRUE(Read(text, out)) << text;
        EXPECT_EQ(std::memcmp(&in.v, &out.v, sizeof(float)), 0) << text;
    }
    // The shortest text must be chosen for a float: the same value widened to a double would print
    // as 0.10000000149011612.
    EXPECT_EQ(Write(OneFloat{}), R"({"v":0.1})");
}

TEST(JsonReadTest, MissingMembersKeepDefaults) {
    HeroSaveStruct h;
    // Not the default, so the check below shows that an absent list is left as it was and not
    // emptied.
    h.list = {9};
    ASSERT_TRUE(Read(R"({"unitKey":"A"})", h, Strict()));
    EXPECT_EQ(h.unitKey, "A");
    EXPECT_EQ(h.unitLv, 1);
    EXPECT_EQ(h.list, std::vector<int>{9});
}

struct WrongCase {
    const char* text;
    const char* member;
};

TEST(JsonReadTest, WrongTypesLenientKeepDefaultStrictFails) {
    // Each text has one fault, and the second field is the path its error must carry, with dots
    // for members and brackets for elements. 1e30 fits a double but not an int64_t, and 1e300 fits
    // a double but not a float.
    const WrongCase cases[] = {
        {R"({"power":"strong"})", "power"},
        {R"({"active":1})", "active"},
        {R"({"gold":3.5})", "gold"},
        {R"({"tribe":"Elf"})", "tribe"},
        {R"({"race":70})", "race"},
        {R"({"race":-1})", "race"},
        {R"({"ratio":null})", "ratio"},
        {R"({"heroes":{}})", "heroes"},
        {R"({"heroes":[{"unitKey":5}]})", "heroes[0].unitKey"},
        {R"({"grid":[[1,"x"]]})", "grid[0][1]"},
        {R"({"gold":1e30})", "gold"},
        {R"({"power":1e300})", "power"},
    };
    for (const WrongCase& c : cases) {
        Party lenient;
        std::vector<ReadError> errors;
        ReadOptions opts;
        opts.errors = &errors;
        // Lenient reading reports success even though it noted an error, so a caller who cares has
        // to look at the list.
        EXPECT_TRUE(Read(c.text, lenient, opts)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].member, c.member);
        // Only the faulty member (or element) fell back: everything else is the default record,
        // apart from the container that held the bad value.
        Party expected;
        // The element itself is a proper object, so it stays in the list with its default members;
        // just its unitKey was refused.
        if (std::string(c.member) == "heroes[0].unitKey") expected.heroes.resize(1);
        // The row keeps the 1 and loses the "x", so it ends up one shorter than in the text.
        if (std::string(c.member) == "grid[0][1]") expected.grid = {{1}};
        EXPECT_EQ(Write(lenient), Write(expected)) << c.text;

        Party strict;
        EXPECT_FALSE(Read(c.text, strict, Strict())) << c.text;
    }
}

TEST(JsonReadTest, NumbersConvertWhereExact) {
    Party p;
    // Integers go into float, double and enum members, and 3.0 goes into an integer since it has
    // no fraction; 3.5 is refused in the test above.
    ASSERT_TRUE(Read(R"({"power":2,"gold":3.0,"ratio":7,"race":69,"tribe":1})", p, Strict()));
    EXPECT_EQ(p.power, 2.0f);
    EXPECT_EQ(p.gold, 3);
    EXPECT_EQ(p.ratio, 7.0);
    EXPECT_EQ(p.race, 69);
    EXPECT_EQ(p.tribe, Tribe::Orc);
    OneInt i;
    // 2147483648 is 2^31, one more than a 32-bit int can hold. It is refused, not wrapped, and the
    // member keeps its 0.
    EXPECT_FALSE(Read(R"({"v":2147483648})", i, Strict()));
    EXPECT_EQ(i.v, 0);
}

TEST(JsonReadTest, NestedRecordsAndBadElementsSkipped) {
    Party p;
    const char* text =
        R"({"heroes":[{"unitKey":"a","unitLv":2,"list":[1,2]},7,{"unitKey":"b","unitLv":"x"}]})";
    std::vector<ReadError> errors;
    ReadOptions opts;
    opts.errors = &errors;
    ASSERT_TRUE(Read(text, p, opts));
    // The 7 is no record and is left out, so the third element of the text becomes heroes[1].
    ASSERT_EQ(p.heroes.size(), 2u);
    EXPECT_EQ(p.heroes[0].list, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.heroes[1].unitKey, "b");
    EXPECT_EQ(p.heroes[1].unitLv, 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].member, "heroes[1]");
    // Error paths count positions in the text, so this is heroes[2] although the record now sits
    // at index 1.
    EXPECT_EQ(errors[1].member, "heroes[2].unitLv");
}

// Members are found whatever their order in the text: in the record's order (the shipped files'),
// with gaps, shuffled, among unknown members or given twice (the last value is taken).
TEST(JsonReadTest, MembersFoundInAnyOrderAndAbsentOnesNamed) {
    struct Case {
        const char* text;
        const char* read;     // the record read, written back
        const char* missing;  // the record's own members the text lacks, in Visit order
    };
    const Case cases[] = {
        {R"({"unitKey":"a","unitLv":2,"list":[1]})", R"({"unitKey":"a","unitLv":2,"list":[1]})", ""},
        {R"({"unitKey":"a","list":[1]})", R"({"unitKey":"a","unitLv":1,"list":[1]})", "unitLv"},
        {R"({"list":[1],"unitKey":"a"})", R"({"unitKey":"a","unitLv":1,"list":[1]})", "unitLv"},
        {R"({"unitKey":"a","note":0,"unitLv":2})", R"({"unitKey":"a","unitLv":2,"list":[]})", "list"},
        {R"({"unitKey":"a","unitLv":2,"list":[1],"unitKey":"b"})", R"({"unitKey":"b","unitLv":2,"list":[1]})",
         ""},
        {R"({"unitKey":"a","unitKey":"b","unitLv":2})", R"({"unitKey":"b","unitLv":2,"list":[]})", "list"},
        {R"({"unitLv":2,"unitLv":3})", R"({"unitKey":"","unitLv":3,"list":[]})", "unitKey list"},
        {R"({})", R"({"unitKey":"","unitLv":1,"list":[]})", "unitKey unitLv list"},
    };
    for (const Case& c : cases) {
        HeroSaveStruct h;
        std::vector<std::string> missing;
        // Strict mode takes all of these texts: absent, unknown, repeated or shuffled members are
        // not errors.
        ReadOptions opts = Strict();
        opts.missing = &missing;
        ASSERT_TRUE(Read(c.text, h, opts)) << c.text;
        EXPECT_EQ(Write(h), c.read) << c.text;
        std::string names;
        // Joins the names with single spaces, so the order in which they were reported is checked
        // too.
        for (const std::string& m : missing) names += (names.empty() ? "" : " ") + m;
        EXPECT_EQ(names, c.missing) << c.text;
    }
    // Members of nested records are not named.
    Party p;
    std::vector<std::string> missing;
    ReadOptions opts;
    opts.missing = &missing;
    ASSERT_TRUE(
        Read(R"({"power":1,"active":true,"gold":2,"tribe":0,"race":4,"ratio":0,"heroes":[{}],"grid":[]})", p,
             opts));
    // The text gives all eight members of Party, while the one hero is {} and lacks all three of
    // its own.
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(p.heroes.size(), 1u);
}

TEST(JsonReadTest, NotJsonOrNotObjectFails) {
    // An empty text, one cut short, two valid values that are not objects, a member without a
    // value and a broken literal.
    for (const char* bad : {"", "{", "[1,2]", "42", "{\"a\":}", "nul"}) {
        HeroSaveStruct h;
        h.unitKey = "keep";
        EXPECT_FALSE(Read(bad, h)) << bad;
        EXPECT_EQ(h.unitKey, "keep");
    }
    // Tests depth: a parser that recursed once for each bracket with no limit could run out of
    // stack before refusing the text.
    std::string deep(100000, '[');
    HeroSaveStruct h;
    EXPECT_FALSE(Read(deep, h));
}

TEST(JsonReadTest, TextsTakenAndRefused) {
    struct Case {
        std::string text;
        bool taken;
        std::string unitKey;  // when taken
    };
    // A leading byte order mark is passed over, and a surrogate pair becomes one four-byte UTF-8
    // character, while half a pair is refused. Comments, trailing commas, NaN and a second value
    // after the first are refused as well.
    const Case cases[] = {
        {R"({"unitKey":"a","unitKey":"b"})", true, "b"},  // a repeated name takes its last value
        {"\xEF\xBB\xBF{\"unitKey\":\"bom\"}", true, "bom"},
        {R"({"unitKey":"\ud83d\ude00"})", true, "\xF0\x9F\x98\x80"},
        {R"({"unitKey":"a\u0000b"})", true, std::string("a\0b", 3)},
        {R"({"unitKey":"\ud800"})", false, ""},
        {R"({"unitKey":"\udc00"})", false, ""},
        {R"({"unitKey":"x\ud800y\udc00"})", false, ""},
        {"{\"unitKey\":\"\xFF\"}", false, ""},
        {R"({"unitKey":"a",})", false, ""},
        {R"(/* note */ {"unitKey":"a"})", false, ""},
        {R"({"unitLv":NaN})", false, ""},
        {R"({"unitKey":"a"} {})", false, ""},
        // Long strings are scanned 16 bytes at a time: escapes, UTF-8 and control characters anywhere.
        {R"({"unitKey":"abcdefghijklmnopqrstuvwxyz0123456789\n\u00e9abcdefghijklmnop\"q"})", true,
         "abcdefghijklmnopqrstuvwxyz0123456789\n\xC3\xA9"
         "abcdefghijklmnop\"q"},
        {"{\"unitKey\":\"abcdefghijklmnopqrstuvwxyz0123456789\x1F\"}", false, ""},
        {"{\"unitKey\":\"abcdefghijklmnopqrstuvwxyz0123456789\x1A\"}", false, ""},
        {"{\"unitKey\":\"abcdefghijklmnopqrstuvwxyz0123456789\x01\"}", false, ""},
        {std::string("{\"unitKey\":\"abcdefghijklmnopqrstuvwxyz0123456789\0\"}", 50), false, ""},
        {"{\"unitKey\":\"abcdefghijklmnopqrstuvwxyz0123456789\xC3\xA9\xE2\x82\xAC\"}", true,
         "abcdefghijklmnopqrstuvwxyz0123456789\xC3\xA9\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        HeroSaveStruct h;
        h.unitKey = "keep";
        EXPECT_EQ(Read(c.text, h), c.taken) << c.text;
        // A refused text must leave the record as it was, so "keep" has to survive.
        EXPECT_EQ(h.unitKey, c.taken ? c.unitKey : "keep") << c.text;
    }
}

TEST(JsonReadTest, NumbersReadAsStrtodReadsThem) {
    // Long digit strings, values near both ends of the double range, zeros with large exponents,
    // and integers just past 2^53 and at 2^64. 1e-400 is too small for a double and is still
    // taken, as zero.
    for (const char* number :
         {"0.1", "0.027", "1.5e-3", "123456.789", "3.4028234e38", "1e-45", "0.30000000000000004",
          "2.2250738585072014e-308", "4.9406564584124654e-324", "9007199254740993", "1.7976931348623157e308",
          "-0.0000123456789012345678", "0e40", "0.000e-300", "-0e300", "1e-400", "18446744073709551616"}) {
        Party p;
        ASSERT_TRUE(Read(std::string(R"({"ratio":)") + number + "}", p, Strict())) << number;
        double want = std::strtod(number, nullptr);
        // Bytes are compared so that -0e300 has to come out as -0.0, which == would not tell from
        // 0.0.
        EXPECT_EQ(std::memcmp(&p.ratio, &want, sizeof want), 0) << number << ": " << p.ratio;
    }
    Party p;
    // Too large is an error, unlike too small: the last of these lies just above the largest
    // double and would round to infinity.
    for (const char* beyond : {"1e400", "-2e308", "1.7976931348623159e308"})
        EXPECT_FALSE(Read(std::string(R"({"ratio":)") + beyond + "}", p, Strict())) << beyond;
    // A text whose strings hold a control character is read byte by byte: its numbers are still
    // read as themselves (a number beyond the range is what stops the parse, at its own offset).
    for (std::string text :
         {std::string("[123, 1e400, \"a\x01\"]"), std::string("[123, 1e400, \"a\0\"]", 19)}) {
        std::string error;
        EXPECT_FALSE(JsonDocument::Parse(text, &error));
        // Offsets count from zero: the bracket is 0, 123 takes 1 to 3, the comma is 4 and the
        // space 5, so 1e400 starts at 6.
        EXPECT_NE(error.find("byte 6:"), std::string::npos) << error;
    }
}

// Numbers of a few digits and a small power of ten are taken by one product or quotient: over a
// spread of such numbers and of ones just beyond its bounds (digits, 2^53, the powers), each reads
// bit for bit as strtod reads it.
TEST(JsonReadTest, ShortDecimalsReadAsStrtodReadsThem) {
    // The fixed seed gives the same numbers on each run, so a mismatch can be repeated.
    std::mt19937_64 rng(14);
    // 9007199254740992 is 2^53, up to which a double holds every integer, and 1e22 is the largest
    // power of ten it holds exactly. The pairs sit on either side of those bounds.
    std::vector<std::string> numbers = {"9007199254740992.5",
                                        "9007199254740993e-5",
                                        "0.9007199254740993",
                                        "1e22",
                                        "1e23",
                                        "1e-22",
                                        "1e-23",
                                        "-0.0",
                                        "12345678901234567890e-3",
                                        "4.35",
                                        "0.1e1",
                                        "1E+2",
                                        "7e-0",
                                        "0.000000000000000000000000001"};
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        // JSON writes no leading zero but that of "0.".
        std::string mantissa(1, static_cast<char>('1' + rng() % 9));
        for (int k = 1; k < digits; ++k) mantissa += static_cast<char>('0' + rng() % 10);
        // The point goes after digit 1 up to digits - 1, so there is a digit on both sides of it,
        // as JSON requires.
        if (digits > 1 && rng() % 2) mantissa.insert(1 + rng() % (digits - 1), ".");
        // Keeps the digits before the point and puts them behind "0.": 12.34 becomes 0.127.
        if (rng() % 4 == 0) mantissa = "0." + mantissa.substr(0, mantissa.find('.')) + "7";
        std::string text = (rng() % 4 == 0 ? "-" : "") + mantissa;
        // Exponents run from -30 to 30, past 22 in both directions.
        if (rng() % 2) text += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
        numbers.push_back(text);
    }
    for (const std::string& number : numbers) {
        Party p;
        ASSERT_TRUE(Read(R"({"ratio":)" + number + "}", p, Strict())) << number;
        double want = std::strtod(number.c_str(), nullptr);
        // Stops at the first mismatch, since a fault in the conversion could otherwise print
        // thousands of lines.
        ASSERT_EQ(std::memcmp(&p.ratio, &want, sizeof want), 0) << number << ": " << p.ratio << " " << want;
    }
}

TEST(JsonDocumentTest, SheetAccess) {
    std::string error;
    auto doc = JsonDocument::Parse(
        R"({"SheetName":"UNIT","WorksheetName":"UNIT","dataArray":[{"unitKey":"a","unitLv":3},5]})", &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->GetString("SheetName", "?"), "UNIT");
    EXPECT_EQ(doc->GetString("missing", "?"), "?");
    EXPECT_TRUE(doc->Has("dataArray"));
    EXPECT_FALSE(doc->Has("rows"));
    EXPECT_EQ(doc->ArraySize("dataArray"), 2u);
    // A member that is not an array counts as having no elements, just like one that is absent, so
    // Has is needed to tell the two apart.
    EXPECT_EQ(doc->ArraySize("SheetName"), 0u);
    EXPECT_EQ(doc->ArraySize("nothing"), 0u);
    HeroSaveStruct row;
    ASSERT_TRUE(doc->ReadArrayElement("dataArray", 0, row));
    EXPECT_EQ(row.unitLv, 3);
    // Element 1 is the number 5, which is no record, and index 2 is one past the end; both give
    // false.
    EXPECT_FALSE(doc->ReadArrayElement("dataArray", 1, row));
    EXPECT_FALSE(doc->ReadArrayElement("dataArray", 2, row));
    EXPECT_FALSE(JsonDocument::Parse("{\"a\":", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::json
