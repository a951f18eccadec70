// Tests of Random: range ends, seeding, the injected source.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Feeds a fixed raw value to every draw.
class FixedSourceTest : public ::testing::Test {
  protected:
    void Feed(uint32_t raw) {
        Random::SetSource([raw] { return raw; });
    }
    // The source is set through a static call and outlives the fixture object, so it is put back
    // here; otherwise later tests would draw the fixed value.
    void TearDown() override { Random::ResetSource(); }
};

TEST_F(FixedSourceTest, FloatRangeIncludesBothEnds) {
    struct Case {
        float a, b;
    };
    // The last case runs downward: raw 0 must still give 5 and the highest raw value -5.
    // Comparison is exact, so an end off by one rounding step fails.
    for (Case c :
         {Case{0.0f, 1.0f}, Case{-3.5f, 7.25f}, Case{0.1f, 0.3f}, Case{100.0f, 1e6f}, Case{5.0f, -5.0f}}) {
        Feed(0);
        EXPECT_EQ(Random::Range(c.a, c.b), c.a);
        Feed(UINT32_MAX);
        EXPECT_EQ(Random::Range(c.a, c.b), c.b);
    }
}

TEST_F(FixedSourceTest, IntRangeExcludesUpperEnd) {
    struct Case {
        int a, b;
    };
    // From INT32_MIN to INT32_MAX the width is 2^32 - 1, which does not fit in an int.
    for (Case c : {Case{0, 1}, Case{0, 10}, Case{-5, 5}, Case{INT32_MIN, INT32_MAX}, Case{7, 8}}) {
        Feed(0);
        EXPECT_EQ(Random::Range(c.a, c.b), c.a);
        Feed(UINT32_MAX);
        EXPECT_EQ(Random::Range(c.a, c.b), c.b - 1);
    }
}

TEST_F(FixedSourceTest, EmptyIntRangeReturnsLowerEnd) {
    Feed(UINT32_MAX);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Reversed int ends count as empty and give the first argument, unlike the float overload,
    // which accepts them.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST_F(FixedSourceTest, ValueCoversZeroToOne) {
    Feed(0);
    EXPECT_EQ(Random::value(), 0.0f);
    Feed(UINT32_MAX);
    EXPECT_EQ(Random::value(), 1.0f);
    Feed(UINT32_MAX / 2);
    EXPECT_NEAR(Random::value(), 0.5f, 1e-6f);
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) out.push_back(Random::Range(0.0f, 100.0f) + Random::Range(0, 1000));
        return out;
    };
    Random::InitState(42);
    auto first = draw();
    // Seeding again rewinds the generator; without it the second run would continue after the
    // first.
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, AStreamOfItsOwnRepeatsBySeedAndLeavesTheSharedSequenceAlone) {
    Random::InitState(42);
    // Reference value: the shared generator, seeded again below, must still give it after the
    // stream has drawn.
    float shared = Random::value();
    Random::InitState(42);
    RandomStream stream(9);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(stream.Range(2.0f, 5.0f) + static_cast<float>(stream.Range(0, 3)));
    EXPECT_EQ(Random::value(), shared) << "the shared generator did not move";
    stream.Seed(9);
    std::vector<float> again;
    for (int i = 0; i < 10; ++i)
        again.push_back(stream.Range(2.0f, 5.0f) + static_cast<float>(stream.Range(0, 3)));
    EXPECT_EQ(again, first);
    for (float v : first) {
        EXPECT_GE(v, 2.0f);
        // The float part reaches 5 and the int part at most 2, since 3 is excluded.
        EXPECT_LE(v, 7.0f);
    }
}

TEST(RandomTest, IntDrawsStayInRangeAndReachEveryValue) {
    Random::InitState(7);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        int v = Random::Range(-2, 4);
        // ASSERT stops the test before a stray value could index outside seen, where -2 maps to 0
        // and 3 to 5.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++seen[v + 2];
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace engine
