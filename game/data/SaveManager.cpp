// SaveManager: local save and load of the player record, and the record operations.
#include "game/data/SaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Application.h"
#include "engine/services/Device.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/RecordBounds.h"
#include "game/data/SaveListJson.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/MissionManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/AdManager.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/StatusBar.h"
#include "game/ui/UIMessage.h"

namespace legion {

using engine::Debug;

namespace {

// Keeps the player record in memory and moves it to and from the local store. LoadGuestData reads
// each value with a default, bounds it and notes damage; SaveData writes the record back as one
// batch and refreshes the JSON copies in severData. SaveServer wraps SaveData with a cloud send,
// and isSaving lets one send run at a time until an answer or a timeout. Load and save share the
// key strings and the table in VisitTypedValues, so a key changed on one side alone would lose the
// stored value.
constexpr const char* kTimeFormat = "yyyyMMddHHmmss";
constexpr int kStartUnitCount = 3;  // a new player's squad slots; slots are only ever added
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr const char* kKeyPurchaseTransactions = "es_purchaseTransactions";

// A store transaction id: "T" and hexadecimal digits (the server's form).
bool IsTransactionId(const std::string& id) {
    // The form also rules out commas, which lets SaveData join the ids with commas and
    // LoadGuestData split them again.
    if (id.size() < 2 || id.size() > 64 || id[0] != 'T') return false;
    return std::all_of(id.begin() + 1, id.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// ---- JSON of the list wrapper ----

using savejson::ApplyDefault;
using savejson::ListJson;

// Parses a stored list text. An absent or empty text gives an empty list; a text that does not
// parse is logged and counts as absent, so the caller falls back to the list default.
// Strict reading rejects a list with a wrong element instead of skipping it (formations, whose two
// lists must stay paired). Either way the text is noted as damaged: the next save would not write
// it back as it was.
template <class T>
std::vector<T> ParseList(engine::SaveStore& s, std::string_view key, const std::string& text,
                         bool* parsed = nullptr, bool strict = false) {
    if (parsed) *parsed = true;
    if (text.empty()) return {};
    SaveManager::Serialization<T> wrapper;
    std::vector<engine::json::ReadError> errors;
    engine::json::ReadOptions options;
    options.mode = strict ? engine::json::ReadMode::Strict : engine::json::ReadMode::Lenient;
    options.context = std::string(key);
    // With the error list attached, a lenient read that succeeds can still report the entries it
    // dropped.
    options.errors = &errors;
    bool ok = engine::json::Read(text, wrapper, options);
    // Tested apart from ok, because a lenient read may succeed and yet have lost entries; that
    // loss has to be noted too.
    if (!errors.empty()) {
        const engine::json::ReadError& first = errors.front();
        s.NoteDamaged(key, ok ? fmt::format("{} unreadable entries, the first at '{}': {}", errors.size(),
                                            first.member, first.message)
                              : "not a valid list: " + (first.member.empty() ? "" : first.member + ": ") +
                                    first.message);
    }
    if (!ok) {
        Debug::LogWarning("SaveManager: the stored text of '{}' is not a valid list; it counts as absent",
                          key);
        // Lets the caller tell an unreadable text from an empty list, since both return no
        // elements.
        if (parsed) *parsed = false;
        return {};
    }
    return wrapper.ToList();
}

std::vector<int> Zeros(int n) {
    return std::vector<int>(static_cast<size_t>(n), 0);
}

// Builds the numbered keys: the prefix "esJsonList_buildingLv" with 2 gives
// "esJsonList_buildingLv2".
std::string Indexed(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// ---- Typed values of the record ----

// Every typed value of the record under its local key with its default. The visitor gets
// (key, field, default); the JSON-copy texts are not here: the list steps write them.
template <class F>
void VisitTypedValues(SaveManager::ServerSaveData& d, const std::string& defaultName, F&& v) {
    // The type of each field selects the Put or Get overload, so changing a field's type here also
    // changes how its key is stored and read. A value added to this table is both saved and loaded
    // without further code.
    v("es_rebirthCount", d.rebirthCount, 0);
    v("es_beforeRebirthMaxStage", d.beforeRebirthMaxStage, 0);
    v("es_beforeRebirthMaxLv", d.beforeRebirthMaxLv, 0);
    v("es_isAlphaTesterReward", d.isAlphaTesterReward, false);
    v("es_curLoginID", d.curLoginID, std::string());
    v("es_ladderStage", d.ladderStage, 0);
    v("es_ladderStageArena", d.ladderStageArena, 0);
    v("es_pvpRankPoint", d.pvpRankPoint, 0);
    v("es_pvpRankPoint2", d.pvpRankPoint2, 0);
    v("es_pvpTopRankPoint", d.pvpTopRankPoint, 0);
    v("es_pvpRankContPoint", d.winContiPoint, 0);
    v("es_chatLadder", d.chatLadder, -1);
    v("es_isRanked", d.isNameSet, false);
    v("es_gold", d.gold, 1500);
    v("es_gem", d.gem, 80);
    v("es_ruby", d.ruby, 500);
    v("es_stone", d.stone, 10);
    v("es_arenaScroll", d.arenaScroll, 5);
    v("es_weaponChest", d.weaponChest, 0);
    v("es_curHeroNum", d.curHeroNum, 0);
    v("es_curItemNum", d.curItemNum, 0);
    v("es_curCastle", d.curCastle, std::string("CastleHuman"));
    v("es_curStage", d.curStage, 0);
    v("es_maxStage", d.maxStage, 0);
    v("es_skipStage", d.skipStage, 0);
    // The default differs per player and is worked out by LoadGuestData; SaveData passes an empty
    // text, because writing ignores defaults.
    v("es_userName", d.userName, defaultName);
    v("es_userLv", d.userLv, 1);
    v("es_userExp", d.userExp, 0);
    v("es_unitCount", d.unitCount, kStartUnitCount);
    v("es_curTown", d.curTown, 0);
    v("es_curTownOpenIdx", d.curTownOpenIdx, 0);
    v("es_curScroll", d.curScroll, 5);
    v("es_remainScroll", d.remainScroll, 5);
    v("es_curRocateSlotIdx", d.curRocateSlotIdx, 0);
    v("es_purchase_chest1", d.purchase_chest1, false);
    v("es_purchase_chest2", d.purchase_chest2, false);
    v("es_purchase_chest3", d.purchase_chest3, false);
    v("es_purchase_chest4", d.purchase_chest4, false);
    v("es_purchase_chest5", d.purchase_chest5, false);
    v("es_isSpeedPackage", d.isSpeedPackage, false);
    v("es_isFirstPurchase", d.isFirstPurchase, false);
    v("es_questClearNumber", d.questClearNumber, 0);
    v("es_questClearCount", d.questClearCount, 0);
    v("es_lastDailyRewardTime", d.lastDailyRewardTime, engine::DateTime::MinValue());
    v("es_lastDailyRewardCount", d.lastDailyRewardCount, 0);
    v("es_isReview", d.isReview, false);
}

// Typed store access by field type.
void Put(engine::SaveStore& s, const std::string& key, int value) {
    s.SaveInt(key, value);
}
void Put(engine::SaveStore& s, const std::string& key, bool value) {
    s.SaveBool(key, value);
}
void Put(engine::SaveStore& s, const std::string& key, const std::string& value) {
    s.SaveString(key, value);
}
void Put(engine::SaveStore& s, const std::string& key, const SavedDateTime& value) {
    s.SaveDateTime(key, value);
}

void Get(engine::SaveStore& s, const std::string& key, int& out, int def) {
    out = s.LoadInt(key, def);
}
void Get(engine::SaveStore& s, const std::string& key, bool& out, bool def) {
    out = s.LoadBool(key, def);
}
void Get(engine::SaveStore& s, const std::string& key, std::string& out, const std::string& def) {
    out = s.LoadString(key, def);
}
void Get(engine::SaveStore& s, const std::string& key, SavedDateTime& out, engine::DateTime def) {
    out = s.LoadDateTime(key, def);
}

// The default of the save timestamp: the earliest time, formatted like every save time.
std::string EarliestTimeString() {
    return engine::DateTime::MinValue().ToString(kTimeFormat);
}

// Formations are stored as two parallel lists: the cells and the hero keys in map order.
void WriteFormation(engine::SaveStore& s, const SaveManager::RocateMap& map, const std::string& keyKey,
                    const std::string& valueKey, std::string& keyCopy, std::string& valueCopy) {
    // Keys and values are taken from the same unchanged map, so position i in one text belongs to
    // position i in the other. The copies receive exactly the text that is stored.
    keyCopy = ListJson(map.Keys());
    valueCopy = ListJson(map.Values());
    s.SaveString(keyKey, keyCopy);
    s.SaveString(valueKey, valueCopy);
}

// Pairs the stored cells with the stored hero keys position by position. Lists of unequal length
// or a text that does not parse count as absent (an empty map), with a log line.
SaveManager::RocateMap ReadFormation(engine::SaveStore& s, const std::string& keyKey,
                                     const std::string& valueKey) {
    SaveManager::RocateMap map;
    bool keysOk = true, valuesOk = true;
    // Strict mode matters here: if each list silently lost one bad element at a different
    // position, the lengths would still agree and heroes would land on the wrong cells.
    std::vector<int> cells = ParseList<int>(s, keyKey, s.LoadString(keyKey, ""), &keysOk, true);
    std::vector<int> heroes = ParseList<int>(s, valueKey, s.LoadString(valueKey, ""), &valuesOk, true);
    // One unreadable half makes the other useless, so the whole formation is empty.
    if (!keysOk || !valuesOk) return map;
    if (cells.size() != heroes.size()) {
        Debug::LogWarning("SaveManager: formation '{}' has {} cells but {} hero keys; it counts as empty",
                          keyKey, cells.size(), heroes.size());
        s.NoteDamaged(keyKey, fmt::format("{} cells for {} hero keys", cells.size(), heroes.size()));
        return map;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        // The first entry for a cell wins: cells 4, 4 with heroes 7, 9 leave hero 7 on cell 4.
        if (!map.ContainsKey(cells[i])) {
            map.Add(cells[i], heroes[i]);
        } else {
            Debug::LogWarning("SaveManager: formation '{}' lists cell {} twice; the later entry is skipped",
                              keyKey, cells[i]);
        }
    }
    return map;
}

// Reads an int list with its JSON copy: the copy gets the stored text ("" when absent or unreadable).
// Entries outside [lo, hi] are clamped (logged, noted as damage).
std::vector<int> ReadIntList(engine::SaveStore& s, const std::string& key, std::string& copy,
                             const std::vector<int>& fallback, int lo, int hi) {
    bool ok = true;
    std::string text = s.LoadString(key, "");
    std::vector<int> list = ParseList<int>(s, key, text, &ok);
    // Taken before defaults and clamping, so the copy holds the text as stored, not the repaired
    // list. The next SaveData replaces it with the JSON of the list in memory.
    copy = ok ? text : std::string();
    // Fills the list up to the size of the fallback, which is what lets callers index it without a
    // size check. Extra stored entries beyond that size are kept.
    ApplyDefault(key, list, fallback);
    int clamped = 0;
    for (int& v : list) {
        // With a range of 0 to 100000, a stored -2 becomes 0 and counts as one clamped entry; the
        // summary below is logged once per list, not per entry.
        int c = std::clamp(v, lo, hi);
        if (c != v) ++clamped;
        v = c;
    }
    if (clamped > 0) {
        Debug::LogWarning("SaveManager: {} entries of the stored list '{}' are outside {} to {}; clamped",
                          clamped, key, lo, hi);
        s.NoteDamaged(key, fmt::format("{} entries clamped to {} to {}", clamped, lo, hi));
    }
    return list;
}

}  // namespace

// ---- Lifecycle ----

void SaveManager::Awake() {
    instance = this;
    appListeners_.clear();  // a cloned manager must not own the listeners of its source
    // The ids are kept because OnDestroy needs them to remove the listeners, whose lambdas hold a
    // bare pointer to this object.
    appListeners_.push_back(
        engine::Application::AddPauseListener([this](bool p) { OnApplicationPause(p); }, this));
    appListeners_.push_back(
        engine::Application::AddFocusListener([this](bool f) { OnApplicationFocus(f); }, this));
    appListeners_.push_back(engine::Application::AddQuitListener([this] { OnApplicationQuit(); }, this));
    if (googleDataManager) RunStartUp();
}

void SaveManager::Start() {
    UpdateTopList();
}

// Has to run before the object goes away: a pause, focus or quit event reaching a leftover
// listener would call into a destroyed manager.
void SaveManager::OnDestroy() {
    for (int id : appListeners_) engine::Application::RemoveListener(id);
    appListeners_.clear();
}

// The reference set on this object comes first, the global instance second. The result can be
// null, so callers test it; the two getters below follow the same rule.
ItemManager* SaveManager::GetItemManager() const {
    return itemManager ? itemManager.get() : ItemManager::instance.get();
}

LegionManager* SaveManager::GetLegionManager() const {
    return legionManager ? legionManager.get() : LegionManager::instance.get();
}

StatusBar* SaveManager::GetStatusBar() const {
    return statusBar ? statusBar.get() : StatusBar::instance.get();
}

// ---- Formations ----

SaveManager::RocateMap& SaveManager::GetCurRocateIdx() {
    // Makes sure there is a formation to return a reference to, even before LoadGuestData has run.
    // The reference must not be kept across a load, which clears and rebuilds this list.
    if (unitRocatelist.empty()) unitRocatelist.resize(kFormationCount);
    int idx = severData.curRocateSlotIdx;
    if (idx < 0 || idx >= static_cast<int>(unitRocatelist.size())) {
        Debug::LogWarning("SaveManager: formation index {} is out of range; formation 0 is used", idx);
        // Only the local index falls back; the stored curRocateSlotIdx keeps its value.
        idx = 0;
    }
    return unitRocatelist[static_cast<size_t>(idx)];
}

// An index out of range leaves the current formation selected, so the field is never set to a bad
// value through this method.
void SaveManager::SetCurRocateIdx(int idx) {
    if (idx < 0 || idx >= kFormationCount) {
        Debug::LogWarning("SaveManager: SetCurRocateIdx({}) is out of range 0 to {}", idx,
                          kFormationCount - 1);
        return;
    }
    severData.curRocateSlotIdx = idx;
}

// The map runs from slot to unit although the unit comes first in the parameters. A unit already
// in the slot is replaced, but the same unit's entry under another slot stays until that slot is
// removed. Arena mode decides which map is edited.
void SaveManager::SaveCurRocateIdx(int unitidx, int slotidx) {
    RocateMap& map = ZRGameManager::ArenaMode() ? unitRocatelistArena : GetCurRocateIdx();
    map[slotidx] = unitidx;
}

void SaveManager::RemoveCurRocateIdx(int slotidx) {
    RocateMap& map = ZRGameManager::ArenaMode() ? unitRocatelistArena : GetCurRocateIdx();
    map.Remove(slotidx);
}

// Writes the arena formation whatever the current mode is, unlike SaveCurRocateIdx, which asks for
// the mode first.
void SaveManager::SaveCurRocateIdxArena(int unitidx, int slotidx) {
    unitRocatelistArena[slotidx] = unitidx;
}

void SaveManager::RemoveCurRocateIdxArena(int slotidx) {
    unitRocatelistArena.Remove(slotidx);
}

// ---- Currencies ----

void SaveManager::PunchIcon(engine::GameObject* icon) {
    // A missing icon is allowed, so a currency can change without its picture on screen.
    if (!icon) return;
    engine::Transform* t = icon->transform();
    t->SetLocalScale({0.8f, 0.8f, 0.8f});
    // Drops a punch still running on this icon; otherwise two tweens would drive the same scale
    // when a currency changes twice in quick succession.
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 1.0f, 0.4f)->SetEase(engine::Ease::OutElastic)->SetUpdate(true);
}

// Common path of the Use methods below: change the field, redraw the bar, punch the icon that the
// member pointer selects. With 1500 gold, c = 200 leaves 1300 and c = -200 gives 1700. Only the
// record in memory changes; it reaches the store with the next SaveData.
void SaveManager::UseCurrency(int& field, int c, engine::Ref<engine::GameObject> StatusBar::*icon) {
    // No balance check: callers test affordability; a grant passes a negative amount. A balance
    // stops at the int limits instead of wrapping around to the other sign.
    field = SaturatedSub(field, c);
    UpdateTopList();
    if (StatusBar* bar = GetStatusBar()) PunchIcon((bar->*icon).get());
}

void SaveManager::UseGold(int c) {
    UseCurrency(severData.gold, c, &StatusBar::statusGold);
}
void SaveManager::UseRuby(int c) {
    UseCurrency(severData.ruby, c, &StatusBar::statusEnerge);
}
void SaveManager::UseGem(int c) {
    UseCurrency(severData.gem, c, &StatusBar::statusGem);
}
void SaveManager::UseStone(int c) {
    UseCurrency(severData.stone, c, &StatusBar::statusStone);
}
// Spends from remainScroll, which is also the number the status bar shows; curScroll is not
// touched.
void SaveManager::UseScroll(int c) {
    UseCurrency(severData.remainScroll, c, &StatusBar::statusScroll);
}
void SaveManager::UseWeaponChest(int c) {
    UseCurrency(severData.weaponChest, c, &StatusBar::statusWeapon);
}

// Pushes the balances from the record to the status bar and then refreshes the castle buttons.
// Both targets may be absent, so it can be called when neither exists. Code that changes a balance
// directly has to call this itself to update the display.
void SaveManager::UpdateTopList() {
    const ServerSaveData& d = severData;
    if (StatusBar* bar = GetStatusBar()) {
        bar->UpdateStatus(d.gold, d.ruby, d.gem, d.stone, d.remainScroll, d.weaponChest);
    }
    CastleManager* castle = castleManager ? castleManager.get() : CastleManager::instance.get();
    if (castle) castle->UpdateGridButton();
}

// ---- Castle skill lists ----

std::vector<int>* SaveManager::CastleTree(int curCastleNum) {
    // The castle number fixes the order Human, Orc, Elf, Undead, and ResetCastle uses the same
    // number as index into castleLv. The pointer leads to a member of this object, so writing
    // through it changes the record itself.
    switch (curCastleNum) {
        case 0:
            return &castleSkillTreeHuman;
        case 1:
            return &castleSkillTreeOrc;
        case 2:
            return &castleSkillTreeElf;
        case 3:
            return &castleSkillTreeUndead;
        default:
            return nullptr;
    }
}

// Arena mode answers with the arena tree for any number, even one that is not a castle; otherwise
// an unknown number gives null.
std::vector<int>* SaveManager::GetCastleSkillLvList(int curCastleNum) {
    if (ZRGameManager::ArenaMode()) return &castleSkillTreeArena;
    return CastleTree(curCastleNum);
}

// Sums the node levels of the castle's own tree: levels 2, 0 and 3 give 5 points. It goes through
// CastleTree rather than GetCastleSkillLvList, so arena mode does not change the answer. An
// unknown number counts as 0 points.
int SaveManager::GetCastleUsedPoint(int curCastleNum) {
    const std::vector<int>* tree = CastleTree(curCastleNum);
    return tree ? std::accumulate(tree->begin(), tree->end(), 0) : 0;
}

// Puts a castle back to level 1, not 0, and clears its skill points. The number is validated
// through CastleTree first, so a negative one never reaches the index into castleLv.
void SaveManager::ResetCastle(int curCastleNum) {
    std::vector<int>* tree = CastleTree(curCastleNum);
    if (!tree) {
        Debug::LogWarning("SaveManager: ResetCastle({}) is not a castle number", curCastleNum);
        return;
    }
    if (static_cast<size_t>(curCastleNum) < castleLv.size()) castleLv[static_cast<size_t>(curCastleNum)] = 1;
    // In place: the castle skill objects hold this very list.
    std::fill(tree->begin(), tree->end(), 0);
}

// ---- Missions ----

void SaveManager::AddMission(MissionNumber mission, int count) {
    // A negative mission value turns into a huge index here, so the single test below covers both
    // ends of the range.
    auto idx = static_cast<size_t>(mission);
    if (idx >= questList.size()) {
        Debug::LogWarning("SaveManager: no mission counter {} (the counters are not loaded)",
                          static_cast<int>(mission));
        return;
    }
    // Counted before CheckReward is called, so that the check can see the new total.
    questList[idx] += count;
    MissionManager* missions = missionManager ? missionManager.get() : MissionManager::instance.get();
    if (missions) missions->CheckReward(mission);
}

// ---- Local save ----

bool SaveManager::HasPurchaseTransaction(const std::string& transactionId) const {
    // Exact text comparison over the ids kept in the record; the letter case of the hexadecimal
    // digits counts.
    return std::find(purchaseTransactions.begin(), purchaseTransactions.end(), transactionId) !=
           purchaseTransactions.end();
}

// Writes the record under one batch and returns whether the commit succeeded. With afterStageOnly,
// towns and formations are left out and their stored texts stay as the last full save wrote them.
// The JSON copies and the save time in severData are updated along the way, so they are already
// new in memory even if the commit then fails.
bool SaveManager::SaveData(bool afterStageOnly) {
    if (!store) {
        Debug::LogError("SaveManager: no save store; the record is not saved");
        return false;
    }
    engine::SaveStore& s = *store;
    // Opened before the first write, so that the values below belong together; a mix of new gold
    // and an old hero list would be a record that never existed.
    engine::SaveStore::Batch batch(s);
    ServerSaveData& d = severData;

    // 1-2. Item and hero lists, empty ones included: a list left unwritten would bring sold items
    // and heroes back at the next load.
    if (ItemManager* items = GetItemManager(); items && items->SaveItemDB()) {
        // Reached only when SaveItemDB succeeded; if it fails or there is no manager, the stored
        // list and its copy stay as they were. The hero list follows the same rule on its own, so
        // one failing does not hold back the other.
        d.curItemStruct = ListJson(itemSaveDB);
        s.SaveString(kKeyItemSaveList, d.curItemStruct);
    }
    if (LegionManager* legion = GetLegionManager(); legion && legion->SaveTotalDic()) {
        d.curHeroStruct = ListJson(heroSaveDB);
        s.SaveString(kKeyHeroSaveList, d.curHeroStruct);
    }

    // 3. The backend id of a logged-in player, unless this run could not sync with the cloud copy: the
    // next merge must not take this record for one the cloud has seen.
    if (PlayFabSaveData* cloud = PlayFabSaveData::instance; cloud && cloud->isLogin && !cloud->cloudBroken)
        d.curLoginID = cloud->myPlayFabeId;

    // 4. Typed values.
    VisitTypedValues(d, std::string(),
                     [&](const char* key, auto& field, const auto&) { Put(s, key, field); });
    // Kept in this object and not in severData, so the table of typed values does not cover it;
    // the same goes for the transactions that follow.
    s.SaveDateTime("es_speedTime", speedTime);
    std::string transactions;
    // The comma goes in front of each id but the first, so the text has no trailing separator and
    // an empty list is an empty text.
    for (const std::string& id : purchaseTransactions) transactions += (transactions.empty() ? "" : ",") + id;
    s.SaveString(kKeyPurchaseTransactions, transactions);

    // 5. Lists of the record, each also into its JSON copy.
    auto writeList = [&](const char* key, const std::vector<int>& list, std::string& copy) {
        copy = ListJson(list);
        s.SaveString(key, copy);
    };
    // The key texts must match those in LoadGuestData letter for letter, including the ending
    // "Arena" on lists that are not arena lists.
    writeList("esJsonList_curRaidModeLvArrayArena", curRaidModeLv, d.curRaidModeLvArray);
    writeList("esJsonList_curBossModeLvArrayArena", curBossModeLv, d.curBossModeLvArray);
    writeList("esJsonList_castleSkillTreeHuman", castleSkillTreeHuman, d.castleSkillTreeHumanArray);
    writeList("esJsonList_castleSkillTreeElf", castleSkillTreeElf, d.castleSkillTreeElfArray);
    writeList("esJsonList_castleSkillTreeOrc", castleSkillTreeOrc, d.castleSkillTreeOrcArray);
    writeList("esJsonList_castleSkillTreeUndead", castleSkillTreeUndead, d.castleSkillTreeUndeadArray);
    writeList("esJsonList_castleSkillTreeArena", castleSkillTreeArena, d.castleSkillTreeArenaArray);
    writeList("esJsonList_castleLvArena", castleLv, d.castleLvArray);
    writeList("esJsonList_castleQuest", questList, d.questArray);

    // 6. Save time.
    d.dateTimeString = engine::DateTime::UtcNow().ToString(kTimeFormat);
    s.SaveString("es_dateTime_string", d.dateTimeString);

    // 7-10. Towns and formations only on full saves.
    if (!afterStageOnly) {
        // Collects each town text together with its key, so that one array text per kind can carry
        // all towns.
        std::vector<keyValueForServer> idxServer, lvServer, timeServer;
        for (int i = 0; i < kTownCount; ++i) {
            auto town = static_cast<size_t>(i);
            auto put = [&](const std::string& key, std::string json, std::vector<keyValueForServer>& server) {
                s.SaveString(key, json);
                // The move comes after SaveString on purpose: once moved from, json no longer
                // holds the text to store.
                server.push_back({key, std::move(json)});
            };
            // A town missing from a list is skipped, so its stored text is left alone instead of
            // being overwritten with an empty one.
            if (town < buildingIdx.size())
                put(Indexed("esJsonList_buildingIdx", i), ListJson(buildingIdx[town]), idxServer);
            if (town < buildingLv.size())
                put(Indexed("esJsonList_buildingLv", i), ListJson(buildingLv[town]), lvServer);
            if (town < buildingTime.size())
                put(Indexed("esJsonList_buildingTime", i), ListJson(buildingTime[town]), timeServer);
        }
        // Set on full saves only; after a stage-only save these texts still describe the towns as
        // of the last full save.
        buildingIdxArrayServer = ListJson(idxServer);
        buildingLvArrayServer = ListJson(lvServer);
        buildingTimeArrayServer = ListJson(timeServer);

        // Guarantees that formation 0 exists for the write below when nothing has been loaded or
        // edited yet.
        if (unitRocatelist.empty()) unitRocatelist.resize(kFormationCount);
        WriteFormation(s, unitRocatelist[0], "esJsonList_unitRocatelistDicKey0",
                       "esJsonList_unitRocatelistDicValue0", d.unitRocatelistKey0, d.unitRocatelistValue0);
        WriteFormation(s, unitRocatelistArena, "esJsonList_unitRocatelistArenaDicKeyArena",
                       "esJsonList_unitRocatelistArenaDicValueArena", d.unitRocatelistArenaKey,
                       d.unitRocatelistArenaValue);
    }

    if (!batch.Commit()) {
        Debug::LogError("SaveManager: the local save could not be written; the previous save stays");
        // Told once for as long as this manager lives, because saving happens often.
        // ReportSaveState shares the flag, so a player told there is not told again here.
        if (!saveFailureTold_) TellPlayer(engine::Localization::Get("MsgSaveFailed"));
        saveFailureTold_ = true;
        return false;
    }
    return true;
}

// ---- Local load ----

void SaveManager::LoadGuestData() {
    if (!store) {
        Debug::LogError("SaveManager: no save store; the record is not loaded");
        return;
    }
    engine::SaveStore& s = *store;
    ServerSaveData& d = severData;

    // 1. Typed values.
    std::string defaultName;
    // The name default depends on the login state at load time: the backend id when logged in,
    // otherwise the start of the device identifier.
    if (PlayFabSaveData* cloud = PlayFabSaveData::instance; cloud && cloud->isLogin) {
        defaultName = cloud->myPlayFabeId;
    } else {
        std::string device = deviceUniqueIdentifier.empty() ? engine::Device::DeviceUniqueIdentifier()
                                                            : deviceUniqueIdentifier;
        // Takes at most 13 characters; a shorter identifier is used whole.
        defaultName = device.substr(0, std::min<size_t>(13, device.size()));
    }
    // Overwrites every field in the table, so values left from an earlier load do not survive
    // where a key is absent.
    VisitTypedValues(d, defaultName,
                     [&](const char* key, auto& field, const auto& def) { Get(s, key, field, def); });
    speedTime = s.LoadDateTime("es_speedTime", engine::DateTime::MinValue());
    // Cleared first, since the loop below appends and a second load would otherwise double the
    // ids.
    purchaseTransactions.clear();
    std::string transactions = s.LoadString(kKeyPurchaseTransactions, "");
    for (size_t start = 0; start < transactions.size();) {
        // When no comma is left, find gives the largest size value and the minimum turns it into
        // the end of the text. "T1A,T2" yields "T1A" from 0 to 3, then "T2" from 4 to 6, and start
        // = 7 ends the loop.
        size_t end = std::min(transactions.find(',', start), transactions.size());
        std::string id = transactions.substr(start, end - start);
        if (IsTransactionId(id)) {
            purchaseTransactions.push_back(id);
        } else {
            Debug::LogWarning("SaveManager: a stored store transaction that does not read was skipped");
        }
        start = end + 1;
    }
    // Replaced by 0 rather than by the nearest valid index, to match the fallback in
    // GetCurRocateIdx.
    if (d.curRocateSlotIdx < 0 || d.curRocateSlotIdx >= kFormationCount) {
        Debug::LogWarning("SaveManager: stored formation index {} is out of range; formation 0 is used",
                          d.curRocateSlotIdx);
        NoteDamaged("es_curRocateSlotIdx", fmt::format("{} replaced by 0", d.curRocateSlotIdx));
        d.curRocateSlotIdx = 0;
    }
    // Needs the fields loaded above and has to precede code that uses them as indexes or loop
    // bounds.
    ClampTypedValues();

    // 2. Castle trees (the arena tree is not read).
    const std::vector<int> nodes = Zeros(kCastleNodeCount);
    const int maxLv = RecordBounds::kMaxLevel;
    // The size of the node list sets the minimum length: a tree stored with fewer nodes is filled
    // with zeros at the end. The vector object stays the same, but its elements are replaced,
    // which is why the skill objects are bound again in step 5.
    castleSkillTreeHuman =
        ReadIntList(s, "esJsonList_castleSkillTreeHuman", d.castleSkillTreeHumanArray, nodes, 0, maxLv);
    castleSkillTreeElf =
        ReadIntList(s, "esJsonList_castleSkillTreeElf", d.castleSkillTreeElfArray, nodes, 0, maxLv);
    castleSkillTreeOrc =
        ReadIntList(s, "esJsonList_castleSkillTreeOrc", d.castleSkillTreeOrcArray, nodes, 0, maxLv);
    castleSkillTreeUndead =
        ReadIntList(s, "esJsonList_castleSkillTreeUndead", d.castleSkillTreeUndeadArray, nodes, 0, maxLv);

    // 3. Formations.
    unitRocatelist.clear();
    // Reads as many formations as there are slots; a key that was never stored gives an empty map,
    // so the list always ends up with kFormationCount entries.
    for (int j = 0; j < kFormationCount; ++j) {
        unitRocatelist.push_back(ReadFormation(s, Indexed("esJsonList_unitRocatelistDicKey", j),
                                               Indexed("esJsonList_unitRocatelistDicValue", j)));
    }
    unitRocatelistArena = ReadFormation(s, "esJsonList_unitRocatelistArenaDicKeyArena",
                                        "esJsonList_unitRocatelistArenaDicValueArena");

    // 4. Castle levels and mission counters.
    castleLv = ReadIntList(s, "esJsonList_castleLvArena", d.castleLvArray, Zeros(kCastleCount), 0, maxLv);
    // Counters have no upper rule beyond the int range, so only negative values are corrected.
    questList = ReadIntList(s, "esJsonList_castleQuest", d.questArray, Zeros(kQuestCount), 0, kMaxInt);

    // 5. Bind the castle skill objects to the new trees.
    for (const engine::Ref<CastleSkills>& skills : castleSkills) {
        // Empty entries in the scene's list are passed over. This has to stay after the four trees
        // are read, or the skills would start from the old levels.
        if (skills) skills->InitCastleSkill();
    }

    // 6. Boss and raid levels; the first boss is always open.
    curBossModeLv = ReadIntList(s, "esJsonList_curBossModeLvArrayArena", d.curBossModeLvArray,
                                Zeros(kBossCount), 0, RecordBounds::kMaxBossLevel);
    curRaidModeLv = ReadIntList(s, "esJsonList_curRaidModeLvArrayArena", d.curRaidModeLvArray,
                                Zeros(kBossCount), 0, RecordBounds::kMaxRaidLevel);
    // Index 0 exists because ReadIntList filled the list up to kBossCount entries. A new player's
    // zeros thus become 1, 0, 0 and so on, with just the first boss raised.
    if (curBossModeLv[0] == 0) curBossModeLv[0] = 1;
    if (curRaidModeLv[0] == 0) curRaidModeLv[0] = 1;

    // 7. Towns.
    const auto slots = static_cast<size_t>(kTownSlotCount);
    // In the index lists -1 marks a slot without a building, which is why this default cannot be
    // zeros like the others.
    const std::vector<int> noBuildings(slots, -1);
    const std::vector<BuildingInfo> noInfo(slots);
    const std::vector<float> noTime(slots, 0.0f);
    buildingIdx.assign(kTownCount, noBuildings);
    buildingLv.assign(kTownCount, noInfo);
    buildingTime.assign(kTownCount, noTime);
    for (int i = 0; i < kTownCount; ++i) {
        auto town = static_cast<size_t>(i);
        buildingIdx[town][0] = 0;
        buildingLv[town][0].grade = 0;
    }
    buildingLv[0][0].grade = 1;
    for (int i = 0; i < kTownCount; ++i) {
        auto town = static_cast<size_t>(i);
        std::string key = Indexed("esJsonList_buildingIdx", i);
        std::vector<int> idx = ParseList<int>(s, key, s.LoadString(key, ""));
        // Also covers an unreadable text, which ParseList returns as an empty list: the town then
        // starts with empty slots instead of stopping the load.
        ApplyDefault(key, idx, noBuildings);
        buildingIdx[town] = std::move(idx);

        key = Indexed("esJsonList_buildingLv", i);
        std::vector<BuildingInfo> lv = ParseList<BuildingInfo>(s, key, s.LoadString(key, ""));
        ApplyDefault(key, lv, noInfo);
        buildingLv[town] = std::move(lv);
        // Slot 0 is never left empty in any town, so the -1 that the default brings in is turned
        // into building 0.
        if (buildingIdx[town][0] == -1) buildingIdx[town][0] = 0;

        key = Indexed("esJsonList_buildingTime", i);
        std::vector<float> time = ParseList<float>(s, key, s.LoadString(key, ""));
        ApplyDefault(key, time, noTime);
        buildingTime[town] = std::move(time);
    }
    // Runs after the stored levels are in place, because they replace whatever was set before the
    // loop. The first building of the first town therefore has at least grade 1 when its stored
    // grade is 0.
    if (buildingLv[0][0].grade == 0) buildingLv[0][0].grade = 1;

    // 8-9. Item and hero lists; absent, empty or unreadable: a new empty list.
    bool ok = true;
    d.curItemStruct = s.LoadString(kKeyItemSaveList, "");
    itemSaveDB = ParseList<ItemSaveStruct>(s, kKeyItemSaveList, d.curItemStruct, &ok);
    // Gives the copy a well-formed empty list instead of an empty or broken text. If a lenient
    // read kept at least one item, the stored text stays in the copy.
    if (!ok || itemSaveDB.empty()) d.curItemStruct = ListJson(itemSaveDB);
    d.curHeroStruct = s.LoadString(kKeyHeroSaveList, "");
    // The flag can be reused without a reset, as ParseList sets it to true before it looks at the
    // text.
    heroSaveDB = ParseList<HeroSaveStruct>(s, kKeyHeroSaveList, d.curHeroStruct, &ok);
    if (!ok || heroSaveDB.empty()) d.curHeroStruct = ListJson(heroSaveDB);

    // 10. Save time.
    d.dateTimeString = s.LoadString("es_dateTime_string", EarliestTimeString());
}

// ---- Bounds and damage ----

void SaveManager::NoteDamaged(std::string_view key, const std::string& what) {
    // Callers may run without a store; the note is then dropped and only their log line remains.
    if (store) store->NoteDamaged(key, what);
}

// Returns true only when the value had to change, and leaves a log line and a damage note in that
// case. A stored level of 150000 with the range 1 to 100000 becomes 100000. The caller must pass
// lo no greater than hi, which std::clamp requires.
bool SaveManager::ClampLoaded(std::string_view key, int& value, int lo, int hi) {
    int clamped = std::clamp(value, lo, hi);
    if (clamped == value) return false;
    Debug::LogWarning("SaveManager: stored {} is {}, outside {} to {}; clamped to {}", key, value, lo, hi,
                      clamped);
    NoteDamaged(key, fmt::format("{} clamped to {}", value, clamped));
    // Assigned last, so that the two messages above can still show the stored value.
    value = clamped;
    return true;
}

void SaveManager::ClampTypedValues() {
    ServerSaveData& d = severData;
    const int maxStage = RecordBounds::kMaxStage;
    const int maxLv = RecordBounds::kMaxLevel;
    ClampLoaded("es_rebirthCount", d.rebirthCount, 0, kMaxInt);
    ClampLoaded("es_beforeRebirthMaxStage", d.beforeRebirthMaxStage, 0, maxStage);
    ClampLoaded("es_beforeRebirthMaxLv", d.beforeRebirthMaxLv, 0, maxLv);
    ClampLoaded("es_ladderStage", d.ladderStage, 0, maxStage);
    ClampLoaded("es_ladderStageArena", d.ladderStageArena, 0, maxStage);
    ClampLoaded("es_chatLadder", d.chatLadder, -1, kMaxInt);
    ClampLoaded("es_curHeroNum", d.curHeroNum, 0, LegionManager::kSummonKeyBase);
    ClampLoaded("es_curItemNum", d.curItemNum, 0, kMaxInt);
    // The current stage is one the player has reached.
    ClampLoaded("es_maxStage", d.maxStage, 0, maxStage);
    // Relies on maxStage being clamped just before. Stored values of 120000 for the highest and
    // 110000 for the current stage both end at 99999.
    ClampLoaded("es_curStage", d.curStage, 0, d.maxStage);
    ClampLoaded("es_skipStage", d.skipStage, 0, RecordBounds::kMaxSkipStage);
    // Has to come before the experience check, which looks up the need for this level.
    ClampLoaded("es_userLv", d.userLv, 1, maxLv);
    // Every grant that fills the need levels up at once, so the experience kept stays below the need
    // of the level; a larger one would level up once per need in one call chain.
    CastleManager* castles = castleManager ? castleManager.get() : CastleManager::instance.get();
    int need = castles ? castles->GetExpThreshold(d.userLv) : 0;
    // With a need of 100 the experience may be 99 at most. Without a castle manager, or with a
    // need of 0, there is no limit to derive, and only negative values are corrected.
    ClampLoaded("es_userExp", d.userExp, 0, need > 0 ? need - 1 : kMaxInt);
    // Squad slots: the starting count up to the scene's slot table.
    if (LegionManager* legion = GetLegionManager()) {
        int maxUnits = std::max(legion->maxUnitCount, 0);
        // The minimum keeps the lower bound from passing the upper one: a slot table of 2 gives
        // the range 2 to 2 instead of 3 to 2.
        ClampLoaded("es_unitCount", d.unitCount, std::min(kStartUnitCount, maxUnits), maxUnits);
    } else {
        // Without a legion manager the slot table is unknown, so only the lower bound can be
        // applied.
        ClampLoaded("es_unitCount", d.unitCount, kStartUnitCount, kMaxInt);
    }
    // Both town numbers index lists of kTownCount entries, so the highest valid value is one less.
    ClampLoaded("es_curTown", d.curTown, 0, kTownCount - 1);
    ClampLoaded("es_curTownOpenIdx", d.curTownOpenIdx, 0, kTownCount - 1);
    ClampLoaded("es_questClearNumber", d.questClearNumber, 0, kMaxInt);
    ClampLoaded("es_questClearCount", d.questClearCount, 0, kMaxInt);
    ClampLoaded("es_lastDailyRewardCount", d.lastDailyRewardCount, 0, kMaxInt);
}

// Sends one text three ways: the log, the on-screen message and the playerNotice callback if one
// is set. It does not limit repeats; the callers hold the flags for that.
void SaveManager::TellPlayer(const std::string& text) {
    Debug::LogWarning("SaveManager: told the player: {}", text);
    UIMessage::DisplayMessage(text, nullptr, true);
    if (playerNotice) playerNotice(text);
}

// Tells the player about the state of the store, from worst to mildest: not open, moved aside,
// read-only, damaged values. One flag covers failures to save and another covers damage, so
// repeated calls do not repeat a message.
void SaveManager::ReportSaveState() {
    if (!store) return;  // no local store was configured (tests): nothing to tell
    // Shows the player the last part of the path only, so "saves/old.db" appears as "old.db".
    auto fileName = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    if (!store->IsOpen()) {
        if (!saveFailureTold_) TellPlayer(engine::Localization::Get("MsgSaveUnavailable"));
        saveFailureTold_ = true;
        return;
    }
    const engine::store::Database::OpenReport& report = store->Report();
    // Does not return, since a store that was moved aside may also be read-only. Setting the flag
    // means that damaged values are not reported on top of this message.
    if (!report.movedAside.empty() && !damageTold_) {
        TellPlayer(
            engine::Format::Apply(engine::Localization::Get("MsgSaveRepaired"), fileName(report.movedAside)));
        damageTold_ = true;
    }
    if (report.readOnly) {
        if (!saveFailureTold_) TellPlayer(engine::Localization::Get("MsgSaveReadOnly"));
        saveFailureTold_ = true;
        return;
    }
    std::vector<engine::store::Database::Damage> damaged = store->Damaged();
    if (damaged.empty() || damageTold_) return;
    std::string keys;
    // Joins the damaged keys for the log; the player's message names only the file of the copy.
    for (const auto& d : damaged) keys += (keys.empty() ? "" : ", ") + d.key;
    // Copied now rather than at the first save, so that the copy is there whatever happens next.
    std::string copy = store->BackUpDamaged();
    Debug::LogError("SaveManager: the save holds damaged values ({}); {}", keys,
                    copy.empty() ? "no copy could be made, so nothing will be saved" : "copied to " + copy);
    // An empty path means that the backup failed; that case is logged above, and the player is not
    // pointed to a file that does not exist.
    if (!copy.empty())
        TellPlayer(engine::Format::Apply(engine::Localization::Get("MsgSaveDamaged"), fileName(copy)));
    damageTold_ = true;
}

// ---- Save request ----

void SaveManager::SaveServer(bool afterStageOnly) {
    // The timeout routine cannot run while this object is inactive; a stale request is caught here.
    if (isSaving && engine::Time::unscaledTimeAsDouble() - cloudSaveStartedAt_ > kCloudSaveTimeout) {
        Debug::LogWarning("SaveManager: the cloud save got no answer within {} s; saving is open again",
                          kCloudSaveTimeout);
        isSaving = false;
    }
    if (isSaving) {
        // A cloud save is in flight: the local save is still written; the cloud send goes once when
        // the answer comes (EndCloudSave).
        Debug::Log("SaveManager: a cloud save is in flight; this request saves locally now");
        SaveData(afterStageOnly);
        skippedCloud_ = true;
        // A full request is remembered even if stage-only ones follow: after a full and then a
        // stage-only request the flag is still true, so towns and formations are not forgotten in
        // the later send.
        skippedFull_ = skippedFull_ || !afterStageOnly;
        return;
    }
    // Raised before the local save, so a request arriving from here on takes the branch above
    // instead of starting a second send.
    isSaving = true;
    SaveData(afterStageOnly);
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    if (!cloud) {
        // No answer will come without a cloud object, so the flag is lowered here; otherwise later
        // requests would be treated as waiting until the timeout.
        isSaving = false;
        return;
    }
    // Starts the clock before the send, so that the request number and the start time are already
    // set however soon the answer arrives.
    BeginCloudWait();
    cloud->SetUserDataAll(afterStageOnly);
}

// Numbers each wait, which lets an older timeout routine see that it no longer applies. While the
// object is inactive no routine is started, and SaveServer's own time check takes over.
void SaveManager::BeginCloudWait() {
    ++saveRequest_;
    cloudSaveStartedAt_ = engine::Time::unscaledTimeAsDouble();
    if (isActiveAndEnabled()) StartCoroutine(CloudSaveTimeout(saveRequest_));
}

engine::Routine SaveManager::CloudSaveTimeout(unsigned long long request) {
    co_await engine::WaitReal(kCloudSaveTimeout);
    // Both conditions are needed: if request 5 was answered and request 6 is in flight when the
    // routine of 5 wakes, 5 differs from 6 and the newer save is left alone.
    if (isSaving && request == saveRequest_) {
        Debug::LogWarning("SaveManager: the cloud save got no answer within {} s; saving is open again",
                          kCloudSaveTimeout);
        isSaving = false;
    }
}

// ---- Settings, exit and save points ----

void SaveManager::SaveES3() {
    // During an advertisement the volume is 0 for the time it plays: the player's own is kept.
    float volume = audioValume;
    // soundCache stands in for the current volume while the ads object reports that it is muted;
    // storing the 0 would leave the game silent after the next start.
    if (AdManager* ads = AdManager::instance; ads && ads->IsMuted()) volume = ads->soundCache;
    if (store) store->SaveFloat("AudioVolume", volume);
    UpdateTopList();
}

// Without a store the current volume stays as it is; with one, an absent value reads as 0.5.
void SaveManager::LoadES3() {
    if (!store) return;
    float v = store->LoadFloat("AudioVolume", 0.5f);
    // The volume is a fraction: a stored value outside [0, 1] would play sounds louder than full.
    if (std::isnan(v)) {
        Debug::LogWarning("SaveManager: the stored volume is not a number; it is 0.5");
        v = 0.5f;
    } else if (v < 0 || v > 1) {
        Debug::LogWarning("SaveManager: the stored volume {} is outside [0, 1]; it is clamped", v);
        v = std::clamp(v, 0.0f, 1.0f);
    }
    audioValume = v;
}

void SaveManager::SaveAndExit() {
    // The local save is written in every case, so that nothing granted since the last save is lost.
    bool wasSaving = isSaving;
    SaveData(false);
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    // With a cloud object and no send in flight, quitting is left to the cloud's SaveAndExit, and
    // this method returns without calling Quit. In the other cases the application quits right
    // after the local save, without waiting for an answer.
    if (!wasSaving && cloud) {
        if (popupEnding) popupEnding->SetActive(true);
        cloud->SaveAndExit();
        return;
    }
    if (!wasSaving && popupEnding) popupEnding->SetActive(true);
    engine::Application::Quit();
}

// Has the item manager and then the legion manager prepare their save lists, and is true only if
// both succeed. It stops at the first failure, so the heroes are not touched when the items fail,
// whereas SaveData treats the two separately. Nothing is written to the store here.
bool SaveManager::BeforeSave() {
    ItemManager* items = GetItemManager();
    if (!items || !items->SaveItemDB()) return false;
    LegionManager* legion = GetLegionManager();
    return legion && legion->SaveTotalDic();
}

void SaveManager::OnApplicationPause(bool paused) {
    // Acts on entering the pause only; coming back changes nothing that needs saving.
    if (!paused) return;
    // The volume is not part of SaveData, so it needs this separate call; the focus and quit
    // handlers do the same.
    SaveES3();
    SaveServer(false);
}

void SaveManager::OnApplicationFocus(bool focused) {
    if (focused) return;
    SaveES3();
    // Losing focus and pausing can come one after the other. If the first started a cloud send,
    // the second finds isSaving set and saves locally, with one more send noted for later.
    SaveServer(false);
}

// Last chance to write the record: SaveServer performs the local save within this call, even when
// a cloud send is in flight.
void SaveManager::OnApplicationQuit() {
    SaveES3();
    SaveServer(false);
}

}  // namespace legion
