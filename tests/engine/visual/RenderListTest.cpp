// RenderList: removal in any order leaves the others listed once, in creation order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/visual/RenderList.h"

using namespace engine;

namespace {

// Replays scripts of adds and removes on a RenderList and on a plain vector, and compares the two
// after each step. A script is a flat run of ints, built by the helpers from repeated or
// pseudo-random parts. The list is reached through static calls, so its contents outlive a script;
// each script therefore ends by taking out what is left.
struct Item {
    int id = 0;
};

// A script of adds and removes: each entry is "+" (add the next item) or an index into the live items,
// counted from the oldest (negative: from the newest).
struct Script {
    std::string name;
    std::vector<int> ops;
};
// Far above any index the scripts use, so an add can't be taken for a position.
constexpr int kAdd = 1 << 20;

std::vector<int> Repeat(std::vector<int> part, int times) {
    std::vector<int> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<int> AddThen(int adds, std::vector<int> rest) {
    std::vector<int> out(static_cast<size_t>(adds), kAdd);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Each index is taken modulo the items still live, so it is in range and the last removal empties
// the list. The same seed gives the same script.
std::vector<int> Shuffled(int count, uint32_t seed) {
    std::vector<int> out(static_cast<size_t>(count), kAdd);
    for (int left = count; left > 0; --left) {
        seed = seed * 1664525u + 1013904223u;
        out.push_back(static_cast<int>((seed >> 8) % static_cast<uint32_t>(left)));
    }
    return out;
}

TEST(RenderListTest, RemovalsInAnyOrderKeepTheOthersInCreationOrder) {
    const std::vector<Script> scripts = {
        {"oldest first", AddThen(40, Repeat({0}, 40))},
        {"newest first", AddThen(40, Repeat({-1}, 40))},
        {"both ends in turn", AddThen(40, Repeat({0, -1}, 20))},
        {"from the middle", AddThen(41, Repeat({20, 19, 19, 18}, 10))},
        {"one stream behind long-lived ones", AddThen(30, Repeat({kAdd, kAdd, kAdd, 30, 30}, 60))},
        {"two streams going in turn", AddThen(10, Repeat({kAdd, kAdd, 10, -2, kAdd}, 40))},
        {"random", Shuffled(80, 7)},
        {"random again", Shuffled(65, 12345)},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        std::vector<std::unique_ptr<Item>> made;
        std::vector<Item*> live;  // what the list must hold, in order
        for (int op : s.ops) {
            if (op == kAdd) {
                // The list holds raw pointers; each item has its own allocation, so its address
                // stays put as this vector grows.
                made.push_back(std::make_unique<Item>(Item{static_cast<int>(made.size())}));
                live.push_back(made.back().get());
                RenderList<Item>::Add(made.back().get());
            } else {
                ASSERT_FALSE(live.empty());
                const int n = static_cast<int>(live.size());
                // Out-of-range entries are clamped: 20 with 19 live gives 18, the newest.
                const int at = op >= 0 ? std::min(op, n - 1) : std::max(n + op, 0);
                Item* gone = live[static_cast<size_t>(at)];
                live.erase(live.begin() + at);
                RenderList<Item>::Remove(gone);
            }
            ASSERT_EQ(RenderList<Item>::All(), live);
        }
        // Must come before the items are freed at the end of this pass.
        for (Item* it : live) RenderList<Item>::Remove(it);
        ASSERT_TRUE(RenderList<Item>::All().empty());
    }
}

}  // namespace
