// ItemManager: the equipment items; for now the player's items in saved form and their save and load.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "game/data/SaveRecords.h"

class ItemManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static ItemManager* instance;

    // The player's items by item number, in map order, as saved records. The item records with
    // their stats replace this storage; until LoadItemDB has run there is no item map.
    engine::Dictionary<int, ItemSaveStruct> itemRecords;
    bool itemsLoaded = false;

    void Awake() override;
    void OnDestroy() override;

    // Rebuilds the player's items from SaveManager's itemSaveDB (none: no items).
    void LoadItemDB();
    // Writes the player's items into SaveManager's itemSaveDB, an empty map included; false, with
    // nothing written, when no item map has been loaded yet or there is no SaveManager.
    bool SaveItemDB();
    // Adds an item under its itemNum; false when the number is taken.
    bool AddItem(const ItemSaveStruct& item);
    // Removes an item (sold or merged away); nothing for an unknown number.
    void RemoveItem(int itemNum);
};
