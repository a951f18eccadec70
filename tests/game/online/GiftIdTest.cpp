// Gift item ids: which ids make mailbox rows, and what they pay.
#include <gtest/gtest.h>

#include "game/online/InventoryManager.h"

namespace legion {
namespace {

using Kind = InventoryManager::GiftKind;

TEST(GiftId, KindsAndAmounts) {
    struct Case {
        const char* id;
        bool row;
        Kind kind;
        int amount;
    };
    const Case cases[] = {
        {"Ruby_50", true, Kind::Ruby, 50},
        {"Diamond_7", true, Kind::Diamond, 7},
        {"Chest_1", true, Kind::Chest, 1},
        {"Steel_300", true, Kind::Steel, 300},
        {"Ruby_0", true, Kind::Ruby, 0},
        {"Ruby_5_0", false, {}, 0},         // three parts
        {"Ruby50", false, {}, 0},           // one part
        {"Gold_10", false, {}, 0},          // not one of the four kinds
        {"ruby_10", false, {}, 0},          // kinds are matched exactly
        {"Ruby_", false, {}, 0},            // no amount
        {"Ruby_1x", false, {}, 0},          // not decimal
        {"Ruby_-5", false, {}, 0},          // not decimal
        {"Ruby_ 5", false, {}, 0},          // not decimal
        {"Ruby_9999999999", false, {}, 0},  // beyond an int
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto gift = InventoryManager::ParseGift(c.id);
        ASSERT_EQ(gift.has_value(), c.row);
        if (!gift) continue;
        EXPECT_EQ(gift->kind, c.kind);
        EXPECT_EQ(gift->amount, c.amount);
    }
}

}  // namespace
}  // namespace legion
