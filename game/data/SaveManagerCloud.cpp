// SaveManager: the cloud copy's merge into the running game, the one-off record reset and its reward.
#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveListJson.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleSkills.h"
#include "game/online/PlayFabSaveData.h"

namespace legion {

using engine::Debug;
using savejson::ApplyDefault;
using savejson::ParseList;

namespace {

// Takes the cloud copy into the running game, and carries out a one-time reset that pays a reward
// for what the old record held. LoadDataServer decides whether the cloud copy may win, then
// rebuilds lists, formations and towns from the JSON texts inside it, with a default or the local
// value where a text gives nothing. ResetAlphaTester runs ResetDatePublic before
// AlphaTesterReward, since the reset overwrites the currencies and keeps the old rank in preRank
// for the reward. EndCloudSave sends once more when requests were skipped during a send.
constexpr int kCloudCastleLvCount = 18;  // the merge's default for castle levels (the local load's is 10)

// A save time read as "yyyyMMddHHmmss"; a text that does not parse counts as the earliest time.
engine::DateTime SaveTime(const std::string& text) {
    if (auto t = engine::DateTime::ParseExact(text, "yyyyMMddHHmmss")) return *t;
    if (!text.empty())
        Debug::LogWarning("SaveManager: save time '{}' does not parse; it counts as the earliest", text);
    // A cloud copy without a readable time therefore loses to a dated record of the same login.
    // When neither time parses they are equal, and LoadDataServer takes the cloud copy.
    return engine::DateTime::MinValue();
}

// Null means the key is absent; a key with an empty text gives a pointer to that empty text. The
// pointer leads into `data` and must not outlive it. The first of two equal keys wins.
const std::string* Entry(const std::vector<std::pair<std::string, std::string>>& data,
                         const std::string& key) {
    for (const auto& [k, v] : data) {
        if (k == key) return &v;
    }
    return nullptr;
}

// An int list of the cloud record: absent, empty, unreadable or an empty list give `fallback`.
std::vector<int> CloudInts(const char* what, const std::string& text, std::vector<int> fallback) {
    std::vector<int> list = ParseList<int>(what, text);
    return list.empty() ? fallback : list;
}

// Pairs cell i with hero i, so lists of different length give an empty map rather than a partial
// one. The first hero on a repeated cell stays: keys [3,5,3] with values [7,8,9] give 3 to 7 and 5
// to 8.
SaveManager::RocateMap Formation(const char* what, const std::string& keys, const std::string& values) {
    SaveManager::RocateMap map;
    bool keysOk = true, valuesOk = true;
    std::vector<int> cells = ParseList<int>(what, keys, &keysOk, true);
    std::vector<int> heroes = ParseList<int>(what, values, &valuesOk, true);
    if (!keysOk || !valuesOk || cells.size() != heroes.size()) {
        Debug::LogWarning(
            "SaveManager: the cloud formation '{}' is unreadable or unpaired; it counts as empty", what);
        return map;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!map.ContainsKey(cells[i])) map.Add(cells[i], heroes[i]);
    }
    return map;
}

std::vector<int> Zeros(size_t n) {
    return std::vector<int>(n, 0);
}

}  // namespace

// An older copy is turned down only within the same login: equal times let the cloud win, and a
// record of another login is taken whatever its time. The list steps read the replaced severData,
// so they must follow the replacement.
void SaveManager::LoadDataServer(const std::vector<std::pair<std::string, std::string>>& data) {
    // 1-2. The record; one that does not parse is no record.
    const std::string* text = Entry(data, "general_savedata");
    if (!text) return;
    // Parsing goes into a separate record, so a text that fails halfway cannot leave severData
    // partly overwritten.
    ServerSaveData cloud;
    engine::json::ReadOptions options;
    options.context = "general_savedata";
    if (!engine::json::Read(*text, cloud, options)) {
        Debug::LogError("SaveManager: the cloud record does not parse; the running record stays");
        return;
    }
    // 3. A copy of the same login older than the running record changes nothing.
    if (severData.curLoginID == cloud.curLoginID &&
        SaveTime(cloud.dateTimeString) < SaveTime(severData.dateTimeString)) {
        Debug::Log("SaveManager: the cloud copy is older than this record; it is not used");
        return;
    }
    // 4. The cloud record replaces the running one.
    severData = std::move(cloud);
    ServerSaveData& d = severData;

    // 5. Lists from the record's JSON copies.
    const std::vector<int> nodes = Zeros(kCastleNodeCount);
    castleSkillTreeHuman = CloudInts("castleSkillTreeHumanArray", d.castleSkillTreeHumanArray, nodes);
    castleSkillTreeElf = CloudInts("castleSkillTreeElfArray", d.castleSkillTreeElfArray, nodes);
    castleSkillTreeOrc = CloudInts("castleSkillTreeOrcArray", d.castleSkillTreeOrcArray, nodes);
    castleSkillTreeUndead = CloudInts("castleSkillTreeUndeadArray", d.castleSkillTreeUndeadArray, nodes);
    castleLv = CloudInts("castleLvArray", d.castleLvArray, Zeros(kCloudCastleLvCount));
    // Readers index castle levels by castle number up to the local default's size.
    ApplyDefault("castleLvArray", castleLv, Zeros(kCastleCount));
    questList = CloudInts("questArray", d.questArray, Zeros(kQuestCount));
    ApplyDefault("questArray", questList, Zeros(kQuestCount));
    curBossModeLv = CloudInts("curBossModeLvArray", d.curBossModeLvArray, Zeros(kBossCount));
    curRaidModeLv = CloudInts("curRaidModeLvArray", d.curRaidModeLvArray, Zeros(kBossCount));
    // The first entry is raised from 0 to 1, so [0,3] becomes [1,3]. CloudInts gives kBossCount
    // zeros in place of an empty list, so there is an index 0 to read.
    if (curBossModeLv[0] == 0) curBossModeLv[0] = 1;
    if (curRaidModeLv[0] == 0) curRaidModeLv[0] = 1;
    // An absent or empty text keeps the locally loaded list; a text that parses replaces it.
    bool ok = true;
    if (!d.curItemStruct.empty()) {
        auto items = ParseList<ItemSaveStruct>("curItemStruct", d.curItemStruct, &ok);
        if (ok) itemSaveDB = std::move(items);
    }
    if (!d.curHeroStruct.empty()) {
        auto heroes = ParseList<HeroSaveStruct>("curHeroStruct", d.curHeroStruct, &ok);
        if (ok) heroSaveDB = std::move(heroes);
    }
    for (const engine::Ref<CastleSkills>& skills : castleSkills) {
        if (skills) skills->InitCastleSkill();
    }

    // 6. Formations: formation 0 alone, and the arena map.
    unitRocatelist.clear();
    unitRocatelist.push_back(Formation("unitRocatelist0", d.unitRocatelistKey0, d.unitRocatelistValue0));
    unitRocatelistArena =
        Formation("unitRocatelistArena", d.unitRocatelistArenaKey, d.unitRocatelistArenaValue);

    // 7. Towns, by position, when all three texts came.
    const std::string* idx = Entry(data, "general_buildingIdx");
    const std::string* lv = Entry(data, "general_buildingLv");
    const std::string* time = Entry(data, "general_buildingTime");
    buildingIdxArrayServer = idx ? *idx : std::string();
    buildingLvArrayServer = lv ? *lv : std::string();
    buildingTimeArrayServer = time ? *time : std::string();
    // One missing text leaves all three local town lists as they were, since the index, level and
    // time of a slot belong together and must not come from different saves.
    if (buildingIdxArrayServer.empty() || buildingLvArrayServer.empty() || buildingTimeArrayServer.empty())
        return;
    auto idxList = ParseList<keyValueForServer>("general_buildingIdx", buildingIdxArrayServer);
    auto lvList = ParseList<keyValueForServer>("general_buildingLv", buildingLvArrayServer);
    auto timeList = ParseList<keyValueForServer>("general_buildingTime", buildingTimeArrayServer);
    const auto slots = static_cast<size_t>(kTownSlotCount);
    buildingIdx.assign(kTownCount, {});
    buildingLv.assign(kTownCount, {});
    buildingTime.assign(kTownCount, {});
    // Towns are matched by position in the list; a town the cloud list does not reach gets an
    // empty text.
    auto value = [](const std::vector<keyValueForServer>& list, size_t i) {
        return i < list.size() ? list[i].value : std::string();
    };
    for (size_t town = 0; town < size_t(kTownCount); ++town) {
        std::vector<int> b = ParseList<int>("general_buildingIdx", value(idxList, town));
        ApplyDefault("general_buildingIdx", b, std::vector<int>(slots, -1));
        std::vector<BuildingInfo> info = ParseList<BuildingInfo>("general_buildingLv", value(lvList, town));
        ApplyDefault("general_buildingLv", info, std::vector<BuildingInfo>(slots));
        if (b[0] == -1) b[0] = 0;
        std::vector<float> t = ParseList<float>("general_buildingTime", value(timeList, town));
        ApplyDefault("general_buildingTime", t, std::vector<float>(slots, 0.0f));
        buildingIdx[town] = std::move(b);
        buildingLv[town] = std::move(info);
        buildingTime[town] = std::move(t);
    }
}

void SaveManager::LoadServer() {
    if (PlayFabSaveData* cloud = PlayFabSaveData::instance) cloud->GetUserDataAll();
}

// Returns true only when the reset ran, which needs a record with a name and no earlier reward.
// ResetDatePublic sets isAlphaTesterReward, so the reset does not repeat on the same record.
bool SaveManager::ResetAlphaTester() {
    if (popupLoading) popupLoading->SetActive(false);
    isAlpahTester = severData.isNameSet;
    if (!severData.isNameSet || severData.isAlphaTesterReward) return false;
    ResetDatePublic();
    AlphaTesterReward();
    return true;
}

// Fields not assigned here keep their values, among them the purchase flags that AlphaTesterReward
// reads next. That method also makes the save call; there is none here.
void SaveManager::ResetDatePublic() {
    ServerSaveData& d = severData;
    // 1-2.
    d.isAlphaTesterReward = true;
    // The fresh stamp makes LoadDataServer turn down copies of the same login stamped earlier,
    // which would bring the old progress back. The format must match the one SaveTime parses.
    d.dateTimeString = engine::DateTime::UtcNow().ToString("yyyyMMddHHmmss");
    // Must come before chatLadder is set to -1 below, as the rank reward is worked out from this
    // copy.
    preRank = d.chatLadder;
    // 3. Progress and currencies back to a new player's (the name, login, purchases and daily reward stay).
    d.beforeRebirthMaxLv = d.pvpRankPoint = d.pvpRankPoint2 = d.pvpTopRankPoint = d.winContiPoint = 0;
    d.ladderStage = d.ladderStageArena = d.rebirthCount = d.beforeRebirthMaxStage = 0;
    d.gold = 500;
    d.gem = 20;
    d.ruby = 300;
    d.stone = 10;
    d.arenaScroll = 2;
    d.weaponChest = d.curHeroNum = d.curItemNum = 0;
    d.chatLadder = -1;
    d.userLv = 1;
    d.userExp = 0;
    d.unitCount = 3;
    d.curTown = d.curStage = d.maxStage = d.skipStage = d.curTownOpenIdx = 0;
    d.curScroll = d.remainScroll = 5;
    d.curRocateSlotIdx = 0;
    d.curCastle = "CastleHuman";
    d.questClearNumber = d.questClearCount = 0;
    // 4-5. Lists and formations.
    curBossModeLv = Zeros(kBossCount);
    curRaidModeLv = Zeros(kBossCount);
    curBossModeLv[0] = curRaidModeLv[0] = 1;
    const std::vector<int> nodes = Zeros(kCastleNodeCount);
    castleSkillTreeHuman = castleSkillTreeElf = castleSkillTreeOrc = castleSkillTreeUndead = nodes;
    castleSkillTreeArena = nodes;
    castleLv = Zeros(kCastleCount);
    questList = Zeros(kQuestCount);
    itemSaveDB.clear();
    heroSaveDB.clear();
    // The list may be empty, and index 0 must exist before it is cleared.
    if (unitRocatelist.empty()) unitRocatelist.resize(1);
    unitRocatelist[0].Clear();
    unitRocatelistArena.Clear();
    // 6. Towns as the local load's defaults.
    const auto slots = static_cast<size_t>(kTownSlotCount);
    buildingIdx.assign(kTownCount, std::vector<int>(slots, -1));
    buildingLv.assign(kTownCount, std::vector<BuildingInfo>(slots));
    buildingTime.assign(kTownCount, std::vector<float>(slots, 0.0f));
    // Each town gets index 0 in its first slot, but the grade of 1 below goes to the first town
    // alone.
    for (auto& town : buildingIdx) town[0] = 0;
    buildingLv[0][0].grade = 1;
    // 7. The roster, the towns and the after-load refresh (a record without a castle opens the choice).
    if (LegionManager* legion = GetLegionManager()) legion->LoadTotalDic();
    AfterReset();
    AfterLoad();
}

// Must run after the reset has set the starting currencies, or they would overwrite a direct
// grant. With no offer bought and a preRank of 15 the sum is 1000 + 1200 = 2200 rubies, 100 + 110
// = 210 gems, 10 stones and 1 chest.
void SaveManager::AlphaTesterReward() {
    // 1-2. The one-time offers bought, by their Shop rows.
    AlphaReward sum;
    // AlphaReward names its fields differently: gemCount carries rubies, diamondCount gems and
    // steelCount stones.
    int gems = 0, rubies = 0, stones = 0, tickets = 0, chests = 0;
    bool bought = false;
    const std::pair<bool, const char*> offers[] = {
        {severData.purchase_chest1, "Wooden Chest"},    {severData.purchase_chest2, "Silver Chest"},
        {severData.purchase_chest3, "Golden Chest"},    {severData.purchase_chest4, "Epic Chest"},
        {severData.purchase_chest5, "Legendary Chest"}, {severData.isSpeedPackage, "Speed Package"},
    };
    for (const auto& [has, name] : offers) {
        if (!has) continue;
        // Set before the row lookup, so an offer without a Shop row loses its goods but still
        // counts for the first-purchase bonus.
        bought = true;
        const ShopData* row = resetHooks.shopRow ? resetHooks.shopRow(name) : nullptr;
        if (!row) {
            Debug::LogWarning("SaveManager: no Shop row '{}'; its goods are not part of the reward", name);
            continue;
        }
        gems += row->gem;
        rubies += row->ruby;
        stones += row->steel;
        tickets += row->ticket;
        chests += row->weaponchest;
    }
    // 3. The first-purchase bonus once for any of them.
    if (bought) {
        severData.isFirstPurchase = true;
        if (resetHooks.firstPurchaseBonus) {
            AlphaReward bonus = resetHooks.firstPurchaseBonus();
            gems += bonus.diamondCount;
            rubies += bonus.gemCount;
            stones += bonus.steelCount;
        } else {
            Debug::LogWarning("SaveManager: no first-purchase bonus is wired; the reward leaves it out");
        }
    }
    // 4. The leaderboard position before the reset.
    if (preRank >= 0) {
        // A preRank of 9 still gives 200 gems and 2000 rubies, 10 gives 100 and 1000, and 100 or
        // more gives 30 and 300. A negative rank earns nothing.
        auto [g, r] = preRank <= 9    ? std::pair{200, 2000}
                      : preRank <= 29 ? std::pair{100, 1000}
                      : preRank <= 99 ? std::pair{50, 500}
                                      : std::pair{30, 300};
        gems += g;
        rubies += r;
    }
    // 5-6. The reward popup grants and shows it.
    sum.gemCount = rubies + 1200;
    sum.diamondCount = gems + 110;
    sum.steelCount = stones + 10;
    sum.chestCount = chests + 1;
    sum.ticketCount = tickets;
    if (resetHooks.getRewardAlpah) {
        resetHooks.getRewardAlpah(sum);
    } else {
        Debug::LogWarning("SaveManager: no reward popup is wired; the reset's reward is granted directly");
        // A negative amount turns these spending calls into grants. Tickets go straight into
        // arenaScroll, on top of the 2 set by the reset.
        UseRuby(-sum.gemCount);
        UseGem(-sum.diamondCount);
        UseStone(-sum.steelCount);
        UseWeaponChest(-sum.chestCount);
        severData.arenaScroll += sum.ticketCount;
    }
    // 7.
    SaveServer(true);
}

// However many requests were skipped during the send, one follow-up covers them. Without a cloud
// object the flags are cleared and isSaving stays false.
void SaveManager::EndCloudSave() {
    isSaving = false;
    if (!skippedCloud_) return;
    // The requests made during the send wrote locally; their cloud copy goes now, once.
    bool full = skippedFull_;
    // Both flags are cleared before the next send starts, so a request skipped during that send is
    // noted anew instead of being lost.
    skippedCloud_ = skippedFull_ = false;
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    if (!cloud) return;
    isSaving = true;
    BeginCloudWait();
    cloud->SetUserDataAll(!full);
}

}  // namespace legion
