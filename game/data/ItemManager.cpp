// ItemManager: the item database, save and load, repairs of the wearers, rolls and the reading operations.
#include "game/data/ItemManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/battle/HeroItem.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/QuestManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

using engine::Debug;

namespace {

// Without a game manager this reads as ordinary play, so FromSaved and GetItemLv then keep the
// item's real level.
bool PvPMode() {
    return ZRGameManager::instance && ZRGameManager::instance->isPvPMode;
}

// Takes the raw saved integer, before anything is built from it: 0 is the lowest grade accepted
// and the enumeration's count is already one too high.
bool GradeValid(int grade) {
    return grade >= 0 && grade < kEnumCount<ItemGrade>;
}

// The three slots of a hero, as references so that repairs can clear them.
std::array<int*, 3> Slots(HeroItem& item) {
    // The pointers aim into the component itself, so a write through them changes the hero at
    // once, and they hold only while the component exists.
    return {&item.curItem0, &item.curItem1, &item.curItem2};
}

// The counterpart of Slots for a hero that is present only as a saved record and has no HeroItem
// to ask.
bool SavedHeroHolds(const HeroSaveStruct& hero, int itemNum) {
    return hero.heroWeapon0 == itemNum || hero.heroWeapon1 == itemNum || hero.heroWeapon2 == itemNum;
}

}  // namespace

void ItemManager::Awake() {
    if (!instance) instance = this;
}

// ---- Helpers -------------------------------------------------------------------------------------

ItemManager::ItemMap& ItemManager::MapOf(bool isPlayer) {
    // Tested first, so in arena mode isPlayer has no effect and both sides share one set of
    // numbers.
    if (ZRGameManager::ArenaMode()) return dicItemArena;
    return isPlayer ? dicItem : dicItemEnemy;
}

const ItemManager::ItemMap& ItemManager::MapOf(bool isPlayer) const {
    // Borrows the non-const overload so that the choice of map is written once; it only picks a
    // map, and the caller gets it back as const.
    return const_cast<ItemManager*>(this)->MapOf(isPlayer);
}

const ItemData* ItemManager::Row(const std::string& itemKey) const {
    // The result points into dicItemDB, so it must not be kept across InitItem, which clears that
    // map.
    const ZRItemDB* entry = const_cast<ItemManager*>(this)->dicItemDB.Find(itemKey);
    return entry ? &entry->itemData : nullptr;
}

std::shared_ptr<engine::Sprite> ItemManager::ImgOfKey(const std::string& itemKey) const {
    const ZRItemDB* entry = const_cast<ItemManager*>(this)->dicItemDB.Find(itemKey);
    // An unknown key gives emptyImg, while a known row beyond the icon list gives the null that
    // InitItem stored for it.
    return entry ? entry->itemImg : emptyImg;
}

// The entries whose row has the grade, in sheet order; an A item is built from a B row.
std::vector<const ZRItemDB*> ItemManager::Candidates(int grade) const {
    // The row found for an A item still says B, so a caller building an A item must write the
    // grade itself, as AddRandomItem and GetRandomItemArena do.
    int rowGrade = grade == ToInt(ItemGrade::A) ? ToInt(ItemGrade::B) : grade;
    std::vector<const ZRItemDB*> out;
    for (const ZRItemDB& entry : itemDB) {
        // Points into itemDB, so the list is for immediate use; rebuilding the database leaves it
        // dangling.
        if (entry.itemData.grade == rowGrade) out.push_back(&entry);
    }
    return out;
}

void ItemManager::QuestCheck(std::string_view text) const {
    if (QuestManager* quests = QuestManager::instance) quests->CheckQuest(text);
}

// Identity, wearer, level, grade, group and the two enchant kinds come from the record, the row
// values from the current sheet, so a changed sheet reaches old items at their next load. Nothing
// is checked here: both loaders test the kind and the grade first.
ZRItem ItemManager::FromSaved(const ItemSaveStruct& saved, const ZRItemDB& entry) const {
    ZRItem item;
    item.itemKey = saved.itemKey;
    item.itemNum = saved.itemNum;
    item.CopyRow(entry.itemData);  // the row's own enchant, not the saved one
    item.enhType = static_cast<EnhType>(saved.enhType);
    item.enhTypeL = static_cast<EnhTypeL>(saved.enhTypeL);
    item.equipedHeroKey = saved.equipedHeroKey;
    item.grade = saved.grade;
    item.group = saved.group;
    // In PvP the saved level is ignored, so an item saved at level 7 gets the totals of level 1.
    item.lv = PvPMode() ? 1 : saved.lv;
    // Comes last because the totals are built from the level and row values set above.
    item.SetItemLvStat();
    return item;
}

// Records kept aside count as well: SaveItemDB writes them back under their numbers, so a new item
// with the same number would be a duplicate at the next load.
bool ItemManager::NumberTaken(int itemNum) const {
    return dicItem.ContainsKey(itemNum) ||
           std::any_of(heldItemRecords_.begin(), heldItemRecords_.end(),
                       [&](const ItemSaveStruct& s) { return s.itemNum == itemNum; });
}

int ItemManager::TakeItemNum() {
    SaveManager* save = SaveManager::instance;
    if (!save) return -1;
    // A reference, so the increment lands in the player record itself. With the counter at 5 and
    // items 5 and 6 present, the loop stops at 7; 7 is returned and 8 is stored.
    int& counter = save->severData.curItemNum;
    while (NumberTaken(counter)) ++counter;
    return counter++;
}

// ---- Database, save and load ---------------------------------------------------------------------

void ItemManager::InitItem() {
    // 1. Grade tables.
    itemGradeTable.assign(16, ItemGrade::C);
    // Makes 20 entries, so one uniform draw gives C in 16 of 20 cases (80 percent) and B in 4 of
    // 20 (20 percent).
    itemGradeTable.insert(itemGradeTable.end(), 4, ItemGrade::B);
    itemGradeTableAdvance.assign(1, ItemGrade::A);
    // 2. The database, one entry per row in order.
    itemDB.clear();
    dicItemDB.Clear();
    // Loading goes on with an empty database: AddItem then finds no kind and keeps the saved items
    // aside, and the next save writes them back.
    if (!itemData) Debug::LogError("ItemManager.InitItem: no item sheet; no item can be rolled or loaded");
    // A named empty list, so that the conditional below yields a reference in both cases and the
    // sheet is not copied.
    const std::vector<ItemData> noRows;
    const std::vector<ItemData>& rows = itemData ? itemData->dataArray : noRows;
    for (size_t r = 0; r < rows.size(); ++r) {
        // The key is the prefix followed by the row's position, and saved items refer to their
        // kind by it. Inserting, removing or reordering sheet rows would therefore turn saved
        // items into other kinds; rows added at the end leave the old keys intact.
        ZRItemDB entry{ZRItem::kKeyPrefix + std::to_string(r), r < itemImg.size() ? itemImg[r] : nullptr,
                       rows[r]};
        // Copied into the map first, since the next line moves the entry away.
        dicItemDB.Add(entry.itemKey, entry);
        itemDB.push_back(std::move(entry));
    }
    // 3.
    LoadItemDB();
}

void ItemManager::LoadItemDB() {
    dicItem.Clear();
    items.clear();
    heldItemRecords_.clear();
    loaded_ = true;
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    for (const ItemSaveStruct& saved : save->itemSaveDB) AddItem(saved);
    // Numbers are never reused: a record whose counter fell behind its own items moves it past them.
    int next = save->severData.curItemNum;
    // A counter of 4 with saved items 3 and 9 becomes 10; a counter already above them all stays
    // as it is.
    for (const auto& [num, item] : dicItem) next = std::max(next, num + 1);
    for (const ItemSaveStruct& s : heldItemRecords_) next = std::max(next, s.itemNum + 1);
    if (next != save->severData.curItemNum) {
        Debug::LogWarning("ItemManager: item number counter {} is not above the saved items; it becomes {}",
                          save->severData.curItemNum, next);
        save->severData.curItemNum = next;
    }
}

bool ItemManager::AddItem(const ItemSaveStruct& saved) {
    // An item added on its own counts as a load too, so SaveItemDB may write from here on.
    loaded_ = true;
    // Comes before the kind and grade test, so that a repeated number is refused for records kept
    // aside as well and each number is written back once.
    if (NumberTaken(saved.itemNum)) {
        Debug::LogWarning("ItemManager: saved item number {} appears twice; the later one is skipped",
                          saved.itemNum);
        return false;
    }
    const ZRItemDB* entry = dicItemDB.Find(saved.itemKey);
    if (!entry || !GradeValid(saved.grade)) {
        // Kept, not dropped: a kind missing from this build must not cost the player the item.
        Debug::LogWarning(
            "ItemManager: saved item {} ('{}', grade {}) has no such kind or grade; it is kept "
            "aside, not shown",
            saved.itemNum, saved.itemKey, saved.grade);
        heldItemRecords_.push_back(saved);
        return true;
    }
    ZRItem item = FromSaved(saved, *entry);
    // The list gets a copy before the next line moves the item into the map.
    items.push_back(item);
    dicItem.Add(item.itemNum, std::move(item));
    return true;
}

bool ItemManager::SaveItemDB() {
    SaveManager* save = SaveManager::instance;
    // Before the first load dicItem is empty only because nothing was read yet, and writing it out
    // would erase the stored items.
    if (!loaded_ || !save) return false;
    std::vector<ItemSaveStruct> list;
    list.reserve(dicItem.Count() + heldItemRecords_.size());
    for (const auto& [num, item] : dicItem) list.push_back(item.ToSave());
    list.insert(list.end(), heldItemRecords_.begin(), heldItemRecords_.end());
    // Replaced in one step, after the whole list has been built.
    save->itemSaveDB = std::move(list);
    return true;
}

void ItemManager::LoadItemDBEnemy(const std::vector<ItemSaveStruct>* list) {
    // Cleared before the null test, so that a call without a list does not leave the previous
    // opponent's items in place.
    dicItemEnemy.Clear();
    itemsEnemy.clear();
    if (!list) return;
    for (const ItemSaveStruct& saved : *list) {
        const ZRItemDB* entry = dicItemDB.Find(saved.itemKey);
        if (!entry) {
            Debug::LogWarning("ItemManager: opponent item {} of unknown kind '{}'; skipped", saved.itemNum,
                              saved.itemKey);
            continue;
        }
        if (!GradeValid(saved.grade)) {
            Debug::LogWarning("ItemManager: opponent item {} has grade {}; skipped", saved.itemNum,
                              saved.grade);
            continue;
        }
        if (dicItemEnemy.ContainsKey(saved.itemNum)) {
            Debug::LogWarning("ItemManager: opponent item number {} appears twice; the later one is skipped",
                              saved.itemNum);
            continue;
        }
        ZRItem item = FromSaved(saved, *entry);
        // Set here as well because FromSaved lowers the level only when PvP mode is already on.
        item.lv = 1;
        // FromSaved casts the stored numbers as they are, so a value outside the enumeration can
        // still be in the item at this point.
        if (item.enhType < 0 || item.enhType >= kEnumCount<EnhType>) {
            Debug::LogWarning("ItemManager: opponent item {} has enchant {}; it counts as none",
                              saved.itemNum, saved.enhType);
            item.enhType = Enh_None;
        }
        if (item.enhTypeL < 0 || item.enhTypeL >= kEnumCount<EnhTypeL>) {
            Debug::LogWarning("ItemManager: opponent item {} has legendary effect {}; it counts as none",
                              saved.itemNum, saved.enhTypeL);
            item.enhTypeL = EnhanceLType_None;
        }
        // Needed a second time: FromSaved computed its totals before the level and the enchants
        // were settled here.
        item.SetItemLvStat();
        itemsEnemy.push_back(item);
        dicItemEnemy.Add(item.itemNum, std::move(item));
    }
}

// Item and hero each store the link, so both sides are compared. Say item 5 names hero 2, whose
// slots lack it, while hero 3 holds it: the first pass frees the item, and the second clears hero
// 3's slot because the wearer is now -1, not 3.
void ItemManager::RepairEquipment(LegionManager& legion) {
    // Gives nullptr for an unknown hero, an empty reference or a hero without the component; the
    // item pass then turns to the held records.
    auto heroSlots = [&](int heroKey) -> HeroItem* {
        engine::Ref<engine::GameObject>* hero = legion.unitDBKeyHeroInfo.Find(heroKey);
        return hero && *hero ? (*hero)->GetComponent<HeroItem>() : nullptr;
    };
    // A hero kept aside as a record still owns the items in its slots; without this lookup the
    // first pass would free them.
    auto heldHero = [&](int heroKey) -> const HeroSaveStruct* {
        for (const HeroSaveStruct& h : legion.HeldHeroRecords()) {
            if (h.heroKeyNum == heroKey) return &h;
        }
        return nullptr;
    };
    // 1. Items: the wearer must exist and hold the item in a slot.
    for (auto& [num, item] : dicItem) {
        if (item.equipedHeroKey < 0) continue;
        bool held = false;
        if (HeroItem* slots = heroSlots(item.equipedHeroKey)) {
            for (int* s : Slots(*slots)) held = held || *s == num;
        } else if (const HeroSaveStruct* saved = heldHero(item.equipedHeroKey)) {
            held = SavedHeroHolds(*saved, num);
        }
        if (!held) {
            Debug::LogWarning("ItemManager: item {} names wearer {}, who does not hold it; it is freed", num,
                              item.equipedHeroKey);
            item.equipedHeroKey = -1;
        }
    }
    // 2. Slots: each must name an item worn by this hero (an item kept aside counts by its record).
    for (auto& [heroKey, hero] : legion.unitDBKeyHeroInfo) {
        HeroItem* slots = hero ? hero->GetComponent<HeroItem>() : nullptr;
        if (!slots) continue;
        for (int* s : Slots(*slots)) {
            if (*s < 0) continue;
            // -1 already means an item that nobody wears, so a separate value lets the warning
            // tell a free item from a missing one.
            int wearer = -2;  // none: the item does not exist
            if (const ZRItem* item = dicItem.Find(*s)) {
                wearer = item->equipedHeroKey;
            } else {
                // An item kept aside is not in dicItem but returns to the save, so its wearer must
                // not lose the slot.
                for (const ItemSaveStruct& h : heldItemRecords_) {
                    if (h.itemNum == *s) wearer = h.equipedHeroKey;
                }
            }
            if (wearer != heroKey) {
                Debug::LogWarning("ItemManager: hero {} holds item {}, which {}; the slot is cleared",
                                  heroKey, *s, wearer == -2 ? "does not exist" : "it does not wear");
                *s = -1;
            }
        }
    }
}

// Cuts the item side of the link only; the hero's own slots are left as they are.
void ItemManager::FreeItemsOf(int heroKey) {
    if (heroKey < 0) return;
    for (auto& [num, item] : dicItem) {
        if (item.equipedHeroKey == heroKey) item.equipedHeroKey = -1;
    }
}

// ---- Rolls ---------------------------------------------------------------------------------------

void ItemManager::InitArenaModeList() {
    // Map and counter are reset together: the counter restarts at 0 and would otherwise hand out
    // numbers still present in the map.
    dicItemArena.Clear();
    itemsArena.clear();
    arenaModeItemCount = 0;
}

// The quest check comes first and so runs even when no item results, while the mission at the end
// counts only an item that was stored.
int ItemManager::AddRandomItem(bool isPercent, bool isAdvance) {
    // 1-2. Quest, grade.
    QuestCheck("Buying equipments");
    // Without isPercent the grade stays C, and isAdvance has no effect.
    int g = ToInt(ItemGrade::C);
    if (isPercent) {
        const std::vector<ItemGrade>& table = isAdvance ? itemGradeTableAdvance : itemGradeTable;
        if (!table.empty())
            g = ToInt(table[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(table.size())))]);
    }
    // 3. The row.
    std::vector<const ZRItemDB*> candidates = Candidates(g);
    if (candidates.empty()) {
        Debug::LogError("ItemManager.AddRandomItem: the item sheet has no row of grade {}; no item", g);
        return -1;
    }
    // The upper end of the integer Range is exclusive, so passing the size reaches the last
    // candidate and no further.
    const ZRItemDB& entry =
        *candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // Taken only once a row is certain, so a roll that fails for lack of rows uses up no number.
    int num = TakeItemNum();
    if (num < 0) {
        Debug::LogError("ItemManager.AddRandomItem: no player record; no item");
        return -1;
    }
    // 4. The item.
    bool isA = g == ToInt(ItemGrade::A);
    ZRItem item;
    item.itemKey = entry.itemKey;
    item.itemNum = num;
    item.equipedHeroKey = -1;
    item.lv = 1;
    // An A item was drawn from a B row, so the row's own grade would be wrong for it; otherwise
    // the row's grade equals g.
    item.grade = isA ? g : entry.itemData.grade;
    item.group = entry.itemData.group;
    item.CopyRow(entry.itemData);
    // Range(1, 12) gives kinds 1 to 11.
    item.enhType = isA ? static_cast<EnhType>(engine::Random::Range(1, 12)) : Enh_None;
    item.enhTypeL = EnhanceLType_None;
    item.SetItemLvStat();
    // 5. Stored, counted.
    items.push_back(item);
    dicItem.Add(num, std::move(item));
    loaded_ = true;
    if (SaveManager* save = SaveManager::instance) save->AddMission(MissionNumber::WeaponBuy, 1);
    return num;
}

std::optional<ZRItem> ItemManager::GetRandomItemArena(bool, int grades) {
    std::vector<const ZRItemDB*> candidates = Candidates(grades);
    if (candidates.empty()) {
        Debug::LogError("ItemManager.GetRandomItemArena: the item sheet has no row for grade {}; no item",
                        grades);
        return std::nullopt;
    }
    const ZRItemDB& entry =
        *candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    ZRItem item;
    item.itemKey = entry.itemKey;
    // A provisional number; AddArenaItem replaces it when the item is stored.
    item.itemNum = 0;
    item.lv = engine::Random::Range(1, 5);
    // The requested grade rather than the row's, which is B when A was asked for.
    item.grade = grades;
    item.equipedHeroKey = -1;
    item.group = entry.itemData.group;
    item.CopyRow(entry.itemData);
    item.enhType =
        grades >= ToInt(ItemGrade::A) ? static_cast<EnhType>(engine::Random::Range(1, 12)) : Enh_None;
    // Reads item.group, so the group must be set before this line.
    item.enhTypeL = grades >= ToInt(ItemGrade::S) ? GetRandomEnhanceL(item.group) : EnhanceLType_None;
    item.SetItemLvStat();
    return item;
}

int ItemManager::AddArenaItem(ZRItem item) {
    // Whatever number the item came with is replaced. The first item after InitArenaModeList gets
    // 0, the next 1, without touching the player's counter.
    item.itemNum = arenaModeItemCount++;
    itemsArena.push_back(item);
    // Read before the item is moved into the map.
    int num = item.itemNum;
    dicItemArena[num] = std::move(item);
    return num;
}

std::optional<ZRItem> ItemManager::GetRandomItemByGroup(int group, int grade) {
    std::vector<const ZRItemDB*> candidates;
    for (const ZRItemDB& entry : itemDB) {
        // The grade must match the row exactly: a request for A is not served from B rows as it is
        // in Candidates.
        if (entry.itemData.grade == grade && entry.itemData.group == group) candidates.push_back(&entry);
    }
    if (candidates.empty()) {
        Debug::LogError("ItemManager: the item sheet has no row of grade {} in group {}", grade, group);
        return std::nullopt;
    }
    const ZRItemDB& entry =
        *candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    ZRItem item;
    item.itemKey = entry.itemKey;
    item.lv = 1;
    item.grade = grade;
    item.group = group;
    item.equipedHeroKey = -1;
    item.CopyRow(entry.itemData);
    // SetItemLvStat is not called here, so the totals wait until it runs on the finished item.
    return item;
}

EnhTypeL ItemManager::GetRandomEnhanceL(int group) {
    // Drawing once among the allowed kinds gives the distribution of redrawing until one is allowed,
    // and ends when the sheet allows none.
    int grouptype = group < 4 ? 0 : 1;
    std::vector<int> allowed;
    const std::vector<EnhanceLData> noRows;
    const std::vector<EnhanceLData>& rows = enhDataL ? enhDataL->dataArray : noRows;
    // Kinds count from 1 and rows from 0, so kind k is described by row k - 1. If only rows 0 and
    // 2 fit the group, kinds 1 and 3 are drawn with equal chance. Kinds beyond the end of the
    // sheet are left out.
    for (int k = 1; k <= ToInt(EnhanceLType_LowHPHeal); ++k) {
        if (k - 1 < static_cast<int>(rows.size()) && rows[static_cast<size_t>(k - 1)].grouptype == grouptype)
            allowed.push_back(k);
    }
    if (allowed.empty()) {
        Debug::LogError("ItemManager: no legendary effect of grouptype {} (group {}); none is given",
                        grouptype, group);
        return EnhanceLType_None;
    }
    return static_cast<EnhTypeL>(
        allowed[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(allowed.size())))]);
}

// ---- Reading and storing -------------------------------------------------------------------------

void ItemManager::SetItem(int itemNum, const ZRItem& item, bool) {
    // The arena branch returns before the quest check, so equipping in the arena does not run it.
    if (ZRGameManager::ArenaMode()) {
        dicItemArena[itemNum] = item;
        return;
    }
    QuestCheck("Equip units with equipment");
    dicItem[itemNum] = item;
}

std::optional<ZRItem> ItemManager::GetItem(int itemNum, bool isPlayer) const {
    const ZRItem* item = const_cast<ItemMap&>(MapOf(isPlayer)).Find(itemNum);
    if (!item) return std::nullopt;
    // Changes to the copy do not reach the map; they have to be written back with SetItem.
    return *item;
}

std::shared_ptr<engine::Sprite> ItemManager::GetItemImg(int itemNum, bool isPlayer) const {
    if (itemNum < 0) return emptyImg;
    std::optional<ZRItem> item = GetItem(itemNum, isPlayer);
    return item ? ImgOfKey(item->itemKey) : emptyImg;
}

int ItemManager::GetItemGrade(int itemNum, bool isPlayer) const {
    std::optional<ZRItem> item = GetItem(itemNum, isPlayer);
    // 0 is also the lowest real grade, so a caller that must tell an absent item from such an item
    // has to use GetItem.
    return item ? item->grade : 0;
}

int ItemManager::GetItemNum(int itemNum, bool isPlayer) const {
    std::optional<ZRItem> item = GetItem(itemNum, isPlayer);
    // Arena numbers start at 0, so a result of 0 does not prove that the item is absent.
    return item ? item->itemNum : 0;
}

int ItemManager::GetItemLv(int itemNum, bool isPlayer) const {
    std::optional<ZRItem> item = GetItem(itemNum, isPlayer);
    if (!item) return 0;
    // The arena is excluded because its items are rolled with levels of their own, which count
    // there.
    if (PvPMode() && !ZRGameManager::ArenaMode()) return 1;
    return item->lv;
}

engine::Color ItemManager::GradeColor(int grade) const {
    if (grade >= 0 && grade < static_cast<int>(gradeColorList.size()))
        return gradeColorList[static_cast<size_t>(grade)];
    // Falls back to the first colour, and to white when the list is empty, so the caller always
    // gets a colour.
    return gradeColorList.empty() ? engine::Color::white() : gradeColorList[0];
}

std::shared_ptr<engine::Sprite> ItemManager::GradeImg(int grade) const {
    if (grade >= 0 && grade < static_cast<int>(gradeImgList.size()))
        return gradeImgList[static_cast<size_t>(grade)];
    return gradeImgList.empty() ? nullptr : gradeImgList[0];
}

}  // namespace legion
