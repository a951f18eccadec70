// ItemManager: level-ups, merges one grade up, sales and removals of items.
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/text/Localization.h"
#include "game/battle/HeroItem.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/data/SheetCheck.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIMessage.h"

namespace legion {

using engine::Debug;

// ---- Level-ups -----------------------------------------------------------------------------------

int ItemManager::GetLevelUpCost(int itemNum) const {
    // The arena price is the current level plus one, read from the arena's own item map: a level 3
    // item costs 4 points. An unknown number costs 0 in either mode.
    if (ZRGameManager::ArenaMode()) {
        const ZRItem* item = const_cast<ItemMap&>(dicItemArena).Find(itemNum);
        return item ? item->lv + 1 : 0;
    }
    const ZRItem* item = const_cast<ItemMap&>(dicItem).Find(itemNum);
    // The price is the sum 1 + 2 + ... + lv, so level 4 costs 10 and level 5 costs 15. One of two
    // neighbouring factors is even, so the integer division loses nothing.
    return item ? item->lv * (item->lv + 1) / 2 : 0;
}

void ItemManager::LevelUpItem(int itemNum) {
    bool arena = ZRGameManager::ArenaMode();
    ZRItem* item = (arena ? dicItemArena : dicItem).Find(itemNum);
    if (!item) {
        Debug::LogWarning("ItemManager.LevelUpItem: no item {}", itemNum);
        return;
    }
    // Priced before the level rises, because the cost is worked out from the current level. The
    // lookup above and GetLevelUpCost both follow ArenaMode, so they read the same map.
    int cost = GetLevelUpCost(itemNum);
    // Arena points never go below 0: a level-up they do not cover is refused (logged).
    if (arena && !(ArenaModeManager::instance && ArenaModeManager::instance->UseArenaPoint(cost))) {
        Debug::LogWarning("ItemManager.LevelUpItem: {} arena points are not at hand; no level-up", cost);
        return;
    }
    if (lvUpSound) AudioManager::PlaySound(lvUpSound, engine::Vec3{0, 0, 0}, 0);
    // Arena points were already taken in the condition above; stones are spent only outside the
    // arena.
    if (SaveManager* save = SaveManager::instance; save && !arena) save->UseStone(cost);
    item->lv += 1;
    item->SetItemLvStat();
    if (!arena) QuestCheck("Equipment level upgrade");
}

// ---- Merges --------------------------------------------------------------------------------------

bool ItemManager::CanGradeUpItem(int itemNum) const {
    // Only dicItem is searched, so a number known to the arena map alone cannot be merged.
    const ZRItem* item = const_cast<ItemMap&>(dicItem).Find(itemNum);
    if (!item) return false;
    // GradeUpItem dereferences the row it draws for this group and grade without a test, so a
    // matching row has to be confirmed here first.
    auto hasRow = [&](int grade) {
        for (const ZRItemDB& e : itemDB) {
            if (e.itemData.grade == grade && e.itemData.group == item->group) return true;
        }
        return false;
    };
    switch (static_cast<ItemGrade>(item->grade)) {
        case ItemGrade::C:
            return hasRow(ToInt(ItemGrade::B));
        case ItemGrade::B:
            // A B item keeps its own row when it becomes A, so no further sheet row is needed.
            return true;
        case ItemGrade::A: {
            // A negative row means the key cannot be used. Otherwise the row one grade step
            // further on must exist, since GradeUpItem copies from it.
            int r = ZRItem::RowOfKey(item->itemKey);
            return r >= 0 && Row(ZRItem::kKeyPrefix + std::to_string(r + SheetCheck::kItemGradeStep));
        }
        case ItemGrade::S:
            return hasRow(ToInt(ItemGrade::L));
        default:
            return false;
    }
}

bool ItemManager::GradeUpItem(int itemNum, bool isMsg) {
    // 1. The item; nothing changes when a row the merge needs is missing.
    if (!CanGradeUpItem(itemNum)) {
        Debug::LogWarning(
            "ItemManager.GradeUpItem: item {} cannot be merged (absent, grade L or a missing row)", itemNum);
        return false;
    }
    // A copy, so the old values stay readable while the result is built. The lookup needs no null
    // test because CanGradeUpItem has just found the item.
    ZRItem old = *dicItem.Find(itemNum);
    QuestCheck("Merging equipment");
    // 2. The merged form, by grade.
    ZRItem result = old;
    // Stays true except for a merge from C to B; it is handed to the toast in step 4.
    bool important = true;
    switch (static_cast<ItemGrade>(old.grade)) {
        case ItemGrade::C:
            // The drawn row replaces the whole item, so its number, level and wearer are put back
            // afterwards. Without that the item would lose its identity and its link to the hero.
            result = *GetRandomItemByGroup(old.group, ToInt(ItemGrade::B));
            result.itemNum = old.itemNum;
            result.lv = old.lv;
            result.equipedHeroKey = old.equipedHeroKey;
            important = false;
            break;
        case ItemGrade::B:
            // The result began as a copy, so the item key still names the B row. The next merge,
            // from A to S, counts its step from that row.
            result.grade = ToInt(ItemGrade::A);
            result.enhType = static_cast<EnhType>(engine::Random::Range(1, 12));
            break;
        case ItemGrade::A: {
            // The S row of a kind lies a fixed step after the B row the A item was rolled from.
            result.grade = ToInt(ItemGrade::S);
            result.itemKey = ZRItem::kKeyPrefix +
                             std::to_string(ZRItem::RowOfKey(old.itemKey) + SheetCheck::kItemGradeStep);
            result.CopyRow(*Row(result.itemKey));
            result.enhTypeL = GetRandomEnhanceL(result.group);
            break;
        }
        default:  // S
            // CanGradeUpItem lets only C, B, A and S through, so this branch is S. Both
            // enhancement types are carried over here, unlike in the merge from C.
            result = *GetRandomItemByGroup(old.group, ToInt(ItemGrade::L));
            result.itemNum = old.itemNum;
            result.lv = old.lv;
            result.equipedHeroKey = old.equipedHeroKey;
            result.enhType = old.enhType;
            result.enhTypeL = old.enhTypeL;
            break;
    }
    // 3. Stored under its number.
    result.SetItemLvStat();
    dicItem[itemNum] = result;
    // 4. The toast.
    if (isMsg) {
        std::string text = engine::Format::Apply(engine::Localization::Get("MsgEquipment"),
                                                 ItemGradeName(result.grade), result.name);
        UIMessage::DisplayMessage(text, ImgOfKey(result.itemKey), important);
    }
    return true;
}

// ---- Sales and removals --------------------------------------------------------------------------

int ItemManager::GetSellCost(int itemNum) const {
    const ZRItem* item = const_cast<ItemMap&>(dicItem).Find(itemNum);
    if (!item) return 0;
    // Each grade step is worth four levels, and each level 25 rubies: level 3 at grade value 2
    // gives (3 + 8) * 25 = 275. A found item brings at least 1, so 0 means there is no such item.
    float price = static_cast<float>(item->lv + 4 * item->grade) * 25.0f;
    return std::max(1, static_cast<int>(std::trunc(price)));
}

void ItemManager::ClearFromWearer(const ZRItem& item) {
    // A negative key means nobody wears the item. The item's own wearer field is not reset here,
    // as both callers remove the item right afterwards.
    if (item.equipedHeroKey < 0) return;
    LegionManager* legion = LegionManager::instance;
    engine::Ref<engine::GameObject>* hero =
        legion ? legion->unitDBKeyHeroInfo.Find(item.equipedHeroKey) : nullptr;
    HeroItem* slots = hero && *hero ? (*hero)->GetComponent<HeroItem>() : nullptr;
    if (!slots || slots->RemoveEquip(item.itemNum) < 0) {
        Debug::LogWarning("ItemManager: item {} names wearer {}, who does not hold it", item.itemNum,
                          item.equipedHeroKey);
    }
}

void ItemManager::SellItem(int itemNum) {
    const ZRItem* item = dicItem.Find(itemNum);
    if (!item) {
        Debug::LogWarning("ItemManager.SellItem: no item {}", itemNum);
        return;
    }
    // The price and the wearer are dealt with before the removal, because the item pointer refers
    // to the entry that Remove deletes.
    int cost = GetSellCost(itemNum);
    ClearFromWearer(*item);
    // The negated price turns the spending call into a credit.
    if (SaveManager* save = SaveManager::instance) save->UseRuby(-cost);
    dicItem.Remove(itemNum);
}

void ItemManager::RemoveItem(int itemNum) {
    // Records held aside are searched first; they are not in dicItem, and erasing one ends the
    // call at once because the iterator is no longer valid. Unlike SellItem, this method pays
    // nothing.
    for (auto it = heldItemRecords_.begin(); it != heldItemRecords_.end(); ++it) {
        if (it->itemNum == itemNum) {
            heldItemRecords_.erase(it);
            return;
        }
    }
    const ZRItem* item = dicItem.Find(itemNum);
    if (!item) return;
    ClearFromWearer(*item);
    dicItem.Remove(itemNum);
}

}  // namespace legion
