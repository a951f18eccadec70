// ItemManager: the equipment items: the database, the player's, arena and opponent items, rolls, merges,
// sales, their texts and slot widgets, and their save and load.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"
#include "game/data/SaveRecords.h"
#include "game/data/Sheets.h"
#include "game/data/ZRItem.h"
#include "game/data/ZRItemDB.h"

namespace legion {

// Every operation runs on the main thread. Item numbers are never reused: a player item takes the
// record's curItemNum, an arena item arenaModeItemCount; an opponent's items keep their own numbers.
//
// The item map of a call is dicItemArena in arena mode, else dicItem (isPlayer) or dicItemEnemy.
// The getters use it; the operations that name a map use that map in every mode. Prices are paid
// without a balance check: the panels offer a paid step only when the balance covers it.
class LegionManager;

class ItemManager : public engine::Behaviour {
  public:
    using ItemMap = engine::Dictionary<int, ZRItem>;

    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<ItemManager> instance;

    // ---- Scene values ------------------------------------------------------------------------
    float lvFactor = 0.1f;     // stat gain per level above 1
    float gradeFactor = 0.2f;  // stat gain per grade step
    int item2OpenLv = 2;       // hero grade from which the second equipment slot opens
    int item3OpenLv = 4;       // ... and the third
    std::shared_ptr<const Item> itemData;
    std::shared_ptr<const Enhance> enhData;
    std::shared_ptr<const EnhanceL> enhDataL;
    std::shared_ptr<const EnhanceS> enhDataS;
    std::vector<std::shared_ptr<engine::Sprite>> itemImg;       // icon per item sheet row
    std::vector<std::shared_ptr<engine::Sprite>> gradeImgList;  // grade frame per ItemGrade
    std::vector<engine::Color> gradeColorList;                  // grade colour per ItemGrade
    std::shared_ptr<engine::Sprite> emptyImg;
    engine::AudioClipPtr lvUpSound;

    // ---- State -------------------------------------------------------------------------------
    std::vector<ZRItemDB> itemDB;  // in sheet row order
    engine::Dictionary<std::string, ZRItemDB> dicItemDB;
    std::vector<ItemGrade> itemGradeTable;         // ordinary rolls: 16 x C, 4 x B
    std::vector<ItemGrade> itemGradeTableAdvance;  // advanced rolls: A
    ItemMap dicItem, dicItemArena, dicItemEnemy;
    // The items of each map as they were created (copies; the maps are authoritative).
    std::vector<ZRItem> items, itemsArena, itemsEnemy;
    int arenaModeItemCount = 0;

    void Awake() override;

    // ---- Database, save and load -------------------------------------------------------------
    // The grade tables and the database from the item sheet, then LoadItemDB.
    void InitItem();
    // Rebuilds the player's items from SaveManager's itemSaveDB (none: no items).
    void LoadItemDB();
    // Adds one saved item as LoadItemDB does; false when it was not taken (its number is taken). An
    // item of a kind the database lacks, or of a grade outside C..L, is kept aside, not shown, and
    // written back unchanged by the next save (it counts as taken).
    bool AddItem(const ItemSaveStruct& saved);
    // Writes the player's items into SaveManager's itemSaveDB in map order (then the items kept
    // aside), an empty map included; false, with nothing written, before the first load or without
    // a SaveManager.
    bool SaveItemDB();
    // Rebuilds the PvP opponent's items at level 1 (none: no items). The list is another player's:
    // an unknown kind, a grade outside C..L or a repeated number (the first one wins) is skipped,
    // and an enchant kind outside its enumeration counts as none; each is logged.
    void LoadItemDBEnemy(const std::vector<ItemSaveStruct>* list);
    // After the roster has loaded: frees an item whose wearer is gone or does not hold it, and clears
    // a hero's slot that names a missing item or one worn by someone else. Each repair is logged.
    void RepairEquipment(LegionManager& legion);
    // Frees every player item worn by the hero (a hero leaving the roster).
    void FreeItemsOf(int heroKey);
    const std::vector<ItemSaveStruct>& HeldItemRecords() const { return heldItemRecords_; }

    // ---- Rolls -------------------------------------------------------------------------------
    void InitArenaModeList();
    // A new player item (level 1, free, the next number); its number, or -1 (logged) when the sheet
    // has no row of the rolled grade or there is no record.
    int AddRandomItem(bool isPercent, bool isAdvance);
    // An arena item of grade `grades`, not stored: level 1-4, an enchant from A, a legendary effect
    // from S; none (logged) without a row of that grade.
    std::optional<ZRItem> GetRandomItemArena(bool isPercent, int grades);
    int AddArenaItem(ZRItem item);
    // A fresh item of a random row of that grade and group (level 1, free, no enchants, totals 0,
    // no number of its own); none without such a row.
    std::optional<ZRItem> GetRandomItemByGroup(int group, int grade);
    // A legendary effect allowed for the group (grouptype 0 below group 4, else 1), uniform among the
    // allowed kinds 1 to 15; EnhanceLType_None (logged) when the sheet allows none.
    EnhTypeL GetRandomEnhanceL(int group);

    // ---- Reading and storing -----------------------------------------------------------------
    // Stores the item under its number in the arena map in arena mode, else in the player's after
    // the quest check; `isArenaMode` plays no part.
    void SetItem(int itemNum, const ZRItem& item, bool isArenaMode);
    // A copy of the item from the map of the call; none for an absent number.
    std::optional<ZRItem> GetItem(int itemNum, bool isPlayer) const;
    // The icon of the item's kind; emptyImg for a negative or absent number.
    std::shared_ptr<engine::Sprite> GetItemImg(int itemNum, bool isPlayer) const;
    // Grade, number and level (1 in PvP outside the arena); 0 for an absent item.
    int GetItemGrade(int itemNum, bool isPlayer) const;
    int GetItemNum(int itemNum, bool isPlayer) const;
    int GetItemLv(int itemNum, bool isPlayer) const;
    // The description of a stored item (its totals recomputed first; "" when absent) or of a value.
    std::string GetItemDesc(int itemNum, bool isPlayer);
    std::string GetItemDesc(const ZRItem& item) const;
    std::string EnhanceString(const ZRItem& item, std::string text) const;
    std::string EnhanceLString(const ZRItem& item, std::string text) const;
    // The grade colour and frame of a grade; entry 0's for a grade without one.
    engine::Color GradeColor(int grade) const;
    std::shared_ptr<engine::Sprite> GradeImg(int grade) const;

    // ---- Slot widgets ------------------------------------------------------------------------
    // A slot with children "Icon", "LvText", "GradeText" (child 0 the backing, child 1 the frame);
    // -1 (or an absent number) shows an empty slot.
    void ItemSlotMake(engine::GameObject* slot, int itemNum, bool isPlayer) const;
    // The small overlay icon (its image the grade colour, child 0 the picture); nothing without a slot.
    void ItemSlotMakeScreen(engine::GameObject* slot, int itemNum, bool isPlayer) const;

    // ---- Level-ups, merges, sales ------------------------------------------------------------
    // lv + 1 arena points in arena mode, else lv x (lv + 1) / 2 stones; 0 for an absent item.
    int GetLevelUpCost(int itemNum) const;
    // Pays and raises the level (no cap). Stones have no balance check; arena points must cover the
    // cost (ArenaModeManager::UseArenaPoint), else nothing happens (logged).
    void LevelUpItem(int itemNum);
    // Whether GradeUpItem would change the player item (the sheet has the rows it needs).
    bool CanGradeUpItem(int itemNum) const;
    // Merges a player item one grade up, keeping number, level and wearer; false (logged) when it
    // cannot: absent, already L, or a missing row.
    bool GradeUpItem(int itemNum, bool isMsg);
    // Rubies for a player item: trunc((lv + 4 x grade) x 25), at least 1; 0 for an absent item.
    int GetSellCost(int itemNum) const;
    // Credits the price and removes the item; both this and RemoveItem first take the item out of
    // its wearer's slot, so no hero keeps a number that names nothing.
    void SellItem(int itemNum);
    void RemoveItem(int itemNum);

  private:
    ItemMap& MapOf(bool isPlayer);
    const ItemMap& MapOf(bool isPlayer) const;
    const ItemData* Row(const std::string& itemKey) const;
    std::vector<const ZRItemDB*> Candidates(int grade) const;
    void QuestCheck(std::string_view text) const;
    ZRItem FromSaved(const ItemSaveStruct& saved, const ZRItemDB& entry) const;
    int TakeItemNum();
    bool NumberTaken(int itemNum) const;
    void ClearFromWearer(const ZRItem& item);
    std::shared_ptr<engine::Sprite> ImgOfKey(const std::string& itemKey) const;

    bool loaded_ = false;
    std::vector<ItemSaveStruct> heldItemRecords_;
};

}  // namespace legion
