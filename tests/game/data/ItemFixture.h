// Test fixture: the roster board of LegionTest with an item manager on a small item sheet of the shipped
// layout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/ItemManager.h"
#include "game/data/LegionFixture.h"

using namespace legion;

namespace itemtest {

using engine::GameObject;

// 96 rows in the shipped layout: C 0-23, B 24-47, S 48-71, L 72-95, group (row mod 24) / 4 (groups
// 0-3 offensive, 4-5 defensive). Attack damage 10 + row tells the rows apart; group 1 has penetration
// 5, group 4 health 100. S and L rows have an own enchant (row mod 12), C and B none.
inline Item ItemRows() {
    static constexpr int kGrades[] = {0, 1, 3, 4};
    Item s;
    for (int r = 0; r < 96; ++r) {
        ItemData d;
        d.key = "ITEM" + std::to_string(r);
        d.name = "Item" + std::to_string(r);
        d.grade = kGrades[r / 24];
        d.group = (r % 24) / 4;
        d.enhtypes = r >= 48 ? r % 12 : ToInt(EnhanceSType_None);
        d.attackdamage = 10.0f + static_cast<float>(r);
        if (d.group == 1) d.penet = 5;
        if (d.group == 4) d.health = 100;
        s.dataArray.push_back(d);
    }
    return s;
}
// Enchant kind k: value 10 x k.
inline Enhance EnhanceRows() {
    Enhance s;
    for (int k = 1; k <= 12; ++k)
        s.dataArray.push_back({.enhtype = k, .value = 10.0f * static_cast<float>(k)});
    return s;
}
// Legendary kind k: grouptype 0 for 1-8, 1 for 9-16; value 100 + k. Without defensive rows every
// row has grouptype 0.
inline EnhanceL EnhanceLRows(bool defensive = true) {
    EnhanceL s;
    for (int k = 1; k <= 16; ++k) {
        s.dataArray.push_back({.enhtypel = k,
                               .grouptype = defensive && k > 8 ? 1 : 0,
                               .value = 100.0f + static_cast<float>(k)});
    }
    return s;
}
inline EnhanceS EnhanceSRows() {
    EnhanceS s;
    for (int k = 0; k < 12; ++k) s.dataArray.push_back({.enhtypes = k, .desc = "Own" + std::to_string(k)});
    return s;
}

class ItemTest : public legiontest::LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        items = GameObject::Create("ItemManager")->AddComponent<ItemManager>();
        items->itemData = std::make_shared<const Item>(ItemRows());
        items->enhData = std::make_shared<const Enhance>(EnhanceRows());
        items->enhDataL = std::make_shared<const EnhanceL>(EnhanceLRows());
        items->enhDataS = std::make_shared<const EnhanceS>(EnhanceSRows());
        items->InitItem();
    }

    // A player item of sheet row `row` with the given values, loaded as a saved one; its number.
    int Saved(int num, int row, int lv = 1, int grade = -1, int wearer = -1, int enh = 0, int enhL = 0) {
        const ItemData& d = items->itemData->dataArray[static_cast<size_t>(row)];
        ItemSaveStruct s{d.key, num, lv, enh, enhL, d.enhtypes, wearer, grade < 0 ? d.grade : grade, d.group};
        EXPECT_TRUE(items->AddItem(s));
        return num;
    }
    ZRItem Get(int num) {
        std::optional<ZRItem> item = items->GetItem(num, true);
        EXPECT_TRUE(item.has_value()) << "no item " << num;
        return item.value_or(ZRItem{});
    }
    HeroItem* Slots(int heroKey) {
        GameObject* hero = legion->GetHero(heroKey);
        return hero ? hero->GetComponent<HeroItem>() : nullptr;
    }
    // Equips as the panels do: the slot, then the item's wearer.
    void Equip(int heroKey, int num) {
        int key = Slots(heroKey)->AddEquip(num);
        ASSERT_EQ(key, heroKey);
        ZRItem item = Get(num);
        item.equipedHeroKey = key;
        items->SetItem(num, item, false);
    }
    static int RowOf(const ZRItem& item) { return ZRItem::RowOfKey(item.itemKey); }

    ItemManager* items = nullptr;
};

}  // namespace itemtest
