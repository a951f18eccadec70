// ItemManager: item save and load.
#include "game/data/ItemManager.h"

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"

ItemManager* ItemManager::instance = nullptr;

void ItemManager::Awake() {
    if (!instance) instance = this;
}

void ItemManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ItemManager::LoadItemDB() {
    itemRecords.Clear();
    itemsLoaded = true;
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    for (const ItemSaveStruct& item : save->itemSaveDB) {
        if (!itemRecords.Add(item.itemNum, item)) {
            engine::Debug::LogWarning(
                "ItemManager: saved item number {} appears twice; the later one is skipped", item.itemNum);
        }
    }
}

bool ItemManager::SaveItemDB() {
    SaveManager* save = SaveManager::instance;
    if (!itemsLoaded || !save) return false;
    save->itemSaveDB = itemRecords.Values();
    return true;
}

bool ItemManager::AddItem(const ItemSaveStruct& item) {
    itemsLoaded = true;
    return itemRecords.Add(item.itemNum, item);
}

void ItemManager::RemoveItem(int itemNum) {
    itemRecords.Remove(itemNum);
}
