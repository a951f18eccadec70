// Tests of Dictionary: enumeration order with slot reuse, lookups, duplicate adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Dictionary.h"

namespace engine {
namespace {

using StringDict = Dictionary<std::string, int>;

// Gathers the keys as the range loop meets them, so a test can see which slot each entry took.
std::vector<std::string> Order(const StringDict& d) {
    std::vector<std::string> keys;
    for (const auto& e : d) keys.push_back(e.first);
    return keys;
}

TEST(DictionaryTest, EnumeratesInInsertionOrder) {
    StringDict d;
    for (const char* k : {"z", "a", "m", "b"}) d.Add(k, 1);
    EXPECT_EQ(Order(d), (std::vector<std::string>{"z", "a", "m", "b"}));
}

TEST(DictionaryTest, AddAfterRemovalsReusesMostRecentlyFreedSlot) {
    StringDict d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    d.Remove("b");
    d.Remove("a");
    d.Add("d", 4);  // takes a's slot (removed last)
    d.Add("e", 5);  // takes b's slot
    d.Add("f", 6);  // free list empty: appended
    // Slots 0, 1 and 2 held a, b and c. Now d is in 0, e in 1, c still in 2 and f in a new slot 3.
    EXPECT_EQ(Order(d), (std::vector<std::string>{"d", "e", "c", "f"}));
    EXPECT_EQ(d.Values(), (std::vector<int>{4, 5, 3, 6}));
}

TEST(DictionaryTest, IndexerInsertsIntoFreedSlotToo) {
    StringDict d;
    d["a"] = 1;
    d["b"] = 2;
    d.Remove("a");
    // The missing key is first inserted with value 0, then raised to 7. It takes slot 0, which "a"
    // left, and so comes before "b".
    d["c"] += 7;
    EXPECT_EQ(Order(d), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(d["c"], 7);
}

TEST(DictionaryTest, DuplicateAddFailsAndKeepsValue) {
    StringDict d;
    EXPECT_TRUE(d.Add("k", 1));
    EXPECT_FALSE(d.Add("k", 2));
    // Set to 0 so that reading 1 shows the first value was kept and not overwritten by 2.
    int v = 0;
    ASSERT_TRUE(d.TryGetValue("k", v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(d.Count(), 1u);
}

TEST(DictionaryTest, LookupsAndRemoval) {
    StringDict d;
    d.Add("x", 10);
    // The -1 must survive, since a failed lookup leaves the output argument as it was.
    int v = -1;
    EXPECT_FALSE(d.TryGetValue("y", v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(d.ContainsKey("x"));
    EXPECT_FALSE(d.Remove("y"));
    EXPECT_TRUE(d.Remove("x"));
    EXPECT_FALSE(d.ContainsKey("x"));
    EXPECT_EQ(d.Count(), 0u);
    EXPECT_TRUE(Order(d).empty());
}

TEST(DictionaryTest, RemoveWhileEnumeratingSkipsRemoved) {
    Dictionary<int, int> d;
    for (int i = 0; i < 6; ++i) d.Add(i, i);
    std::vector<int> seen;
    for (auto& e : d) {
        seen.push_back(e.first);
        // Removes the entry after the current one: at 0 it drops 1, at 2 it drops 3, at 4 it drops
        // 5. The loop must step over the emptied slot without its iterator breaking.
        d.Remove(e.first + 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
}

TEST(DictionaryTest, ClearResetsSlots) {
    StringDict d;
    d.Add("a", 1);
    d.Add("b", 2);
    // Leaves a freed slot behind, so Clear has a free list to reset as well as entries. Afterwards
    // c and d must fill the slots in order, as in a new dictionary.
    d.Remove("a");
    d.Clear();
    d.Add("c", 3);
    d.Add("d", 4);
    EXPECT_EQ(Order(d), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"c", "d"}));
}

}  // namespace
}  // namespace engine
