// SaveManager: the player record, its list-valued state, the local save and the record operations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "engine/routine/Routine.h"
#include "game/data/GoogleDataManager.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveRecords.h"
#include "game/data/SheetRows.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/MissionManager.h"
#include "game/flow/StartModeManager.h"
#include "game/ui/NamePopup.h"
#include "game/ui/StatusBar.h"

namespace engine {
class SaveStore;
}

namespace legion {

// The collaborators are included whole: Ref<T> members need complete types wherever a SaveManager
// is added to an object (the engine copies components through their copy constructor).

class SaveManager : public engine::Behaviour, public engine::HookOwner {
  public:
    // The list wrapper of every list-valued save entry; its JSON is {"target":[...]}.
    template <class T>
    class Serialization {
      public:
        Serialization() = default;
        explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
        const std::vector<T>& ToList() const { return target; }
        std::vector<T>& ToList() { return target; }

        template <class V>
        void Visit(V& v) {
            v("target", target);
        }

      private:
        std::vector<T> target;
    };

    // One town list of the cloud copy: the local key and the JSON of the list.
    struct keyValueForServer {
        std::string key;
        std::string value;

        bool operator==(const keyValueForServer&) const = default;

        template <class V>
        void Visit(V& v) {
            v("key", key);
            v("value", value);
        }
    };

    // The persisted player record. Its JSON (the cloud copy "general_savedata", which other clients
    // read) has one member per field under the field's name, in declaration order.
    struct ServerSaveData {
        int rebirthCount = 0;
        int beforeRebirthMaxStage = 0;
        int beforeRebirthMaxLv = 0;
        bool isAlphaTesterReward = false;
        std::string dateTime;        // not used
        std::string dateTimeString;  // last save, UTC "yyyyMMddHHmmss"
        std::string curLoginID;
        int ladderStage = 0;
        int ladderStageArena = 0;
        int pvpRankPoint = 0;
        int pvpRankPoint2 = 0;
        int pvpTopRankPoint = 0;
        int winContiPoint = 0;
        int chatLadder = -1;
        bool isNameSet = false;
        int gold = 1500;
        int gem = 80;
        int ruby = 500;
        int stone = 10;
        int arenaScroll = 5;
        int weaponChest = 0;
        int curHeroNum = 0;
        int curItemNum = 0;
        std::string curCastle = "CastleHuman";
        int curStage = 0;
        int maxStage = 0;
        int skipStage = 0;
        std::string userName;
        int userLv = 1;
        int userExp = 0;
        int unitCount = 3;
        int curTown = 0;
        int curTownOpenIdx = 0;
        int curScroll = 5;
        int remainScroll = 5;
        int curRocateSlotIdx = 0;
        bool purchase_chest1 = false;
        bool purchase_chest2 = false;
        bool purchase_chest3 = false;
        bool purchase_chest4 = false;
        bool purchase_chest5 = false;
        bool isSpeedPackage = false;
        bool isFirstPurchase = false;
        int questClearNumber = 0;
        int questClearCount = 0;
        std::string castleSkillTreeHumanArray;
        std::string castleSkillTreeElfArray;
        std::string castleSkillTreeOrcArray;
        std::string castleSkillTreeUndeadArray;
        std::string castleSkillTreeArenaArray;
        std::string castleLvArray;
        std::string questArray;
        std::string curBossModeLvArray;
        std::string curRaidModeLvArray;
        std::string curItemStruct;
        std::string curHeroStruct;
        std::string unitRocatelistKey0;
        std::string unitRocatelistValue0;
        std::string unitRocatelistKey1;
        std::string unitRocatelistValue1;
        std::string unitRocatelistKey2;
        std::string unitRocatelistValue2;
        std::string unitRocatelistArenaKey;
        std::string unitRocatelistArenaValue;
        SavedDateTime lastDailyRewardTime;
        int lastDailyRewardCount = 0;
        bool isReview = false;

        template <class V>
        void Visit(V& v) {
            v("rebirthCount", rebirthCount);
            v("beforeRebirthMaxStage", beforeRebirthMaxStage);
            v("beforeRebirthMaxLv", beforeRebirthMaxLv);
            v("isAlphaTesterReward", isAlphaTesterReward);
            v("dateTime", dateTime);
            v("dateTimeString", dateTimeString);
            v("curLoginID", curLoginID);
            v("ladderStage", ladderStage);
            v("ladderStageArena", ladderStageArena);
            v("pvpRankPoint", pvpRankPoint);
            v("pvpRankPoint2", pvpRankPoint2);
            v("pvpTopRankPoint", pvpTopRankPoint);
            v("winContiPoint", winContiPoint);
            v("chatLadder", chatLadder);
            v("isNameSet", isNameSet);
            v("gold", gold);
            v("gem", gem);
            v("ruby", ruby);
            v("stone", stone);
            v("arenaScroll", arenaScroll);
            v("weaponChest", weaponChest);
            v("curHeroNum", curHeroNum);
            v("curItemNum", curItemNum);
            v("curCastle", curCastle);
            v("curStage", curStage);
            v("maxStage", maxStage);
            v("skipStage", skipStage);
            v("userName", userName);
            v("userLv", userLv);
            v("userExp", userExp);
            v("unitCount", unitCount);
            v("curTown", curTown);
            v("curTownOpenIdx", curTownOpenIdx);
            v("curScroll", curScroll);
            v("remainScroll", remainScroll);
            v("curRocateSlotIdx", curRocateSlotIdx);
            v("purchase_chest1", purchase_chest1);
            v("purchase_chest2", purchase_chest2);
            v("purchase_chest3", purchase_chest3);
            v("purchase_chest4", purchase_chest4);
            v("purchase_chest5", purchase_chest5);
            v("isSpeedPackage", isSpeedPackage);
            v("isFirstPurchase", isFirstPurchase);
            v("questClearNumber", questClearNumber);
            v("questClearCount", questClearCount);
            v("castleSkillTreeHumanArray", castleSkillTreeHumanArray);
            v("castleSkillTreeElfArray", castleSkillTreeElfArray);
            v("castleSkillTreeOrcArray", castleSkillTreeOrcArray);
            v("castleSkillTreeUndeadArray", castleSkillTreeUndeadArray);
            v("castleSkillTreeArenaArray", castleSkillTreeArenaArray);
            v("castleLvArray", castleLvArray);
            v("questArray", questArray);
            v("curBossModeLvArray", curBossModeLvArray);
            v("curRaidModeLvArray", curRaidModeLvArray);
            v("curItemStruct", curItemStruct);
            v("curHeroStruct", curHeroStruct);
            v("unitRocatelistKey0", unitRocatelistKey0);
            v("unitRocatelistValue0", unitRocatelistValue0);
            v("unitRocatelistKey1", unitRocatelistKey1);
            v("unitRocatelistValue1", unitRocatelistValue1);
            v("unitRocatelistKey2", unitRocatelistKey2);
            v("unitRocatelistValue2", unitRocatelistValue2);
            v("unitRocatelistArenaKey", unitRocatelistArenaKey);
            v("unitRocatelistArenaValue", unitRocatelistArenaValue);
            v("lastDailyRewardTime", lastDailyRewardTime);
            v("lastDailyRewardCount", lastDailyRewardCount);
            v("isReview", isReview);
        }
    };

    using RocateMap = engine::Dictionary<int, int>;

    // Sizes of the list defaults.
    static constexpr int kCastleNodeCount = 18;
    static constexpr int kCastleCount = 10;
    static constexpr int kQuestCount = 20;
    static constexpr int kBossCount = 10;
    static constexpr int kTownCount = 5;
    static constexpr int kTownSlotCount = 10;
    static constexpr int kFormationCount = 3;
    // Real seconds after which a cloud save that never answered stops blocking save requests.
    static constexpr float kCloudSaveTimeout = 30.0f;

    // When the timed speed buff was last started (local only, not in the cloud copy).
    engine::DateTime speedTime;
    // The store transactions already granted (local only: purchases belong to the device's store
    // account); written by the same save as the goods, so a purchase delivered again is only finished.
    std::vector<std::string> purchaseTransactions;
    bool HasPurchaseTransaction(const std::string& transactionId) const;
    // The singleton; the last one to wake wins.
    static inline engine::Ref<SaveManager> instance;
    ServerSaveData severData;
    // The cloud texts of the three town lists, built by the last full local save.
    std::string buildingIdxArrayServer, buildingLvArrayServer, buildingTimeArrayServer;
    // Per formation: board cell index -> hero key, in placement order (the order is saved).
    std::vector<RocateMap> unitRocatelist = std::vector<RocateMap>(kFormationCount);
    RocateMap unitRocatelistArena;
    std::vector<int> castleSkillTreeHuman, castleSkillTreeElf, castleSkillTreeOrc, castleSkillTreeUndead;
    // The arena run's tree: written by saves, never loaded; the scene supplies its 18 nodes.
    std::vector<int> castleSkillTreeArena = std::vector<int>(kCastleNodeCount, 0);
    std::vector<int> castleLv;  // per castle number; 0 = not owned
    std::vector<int> curBossModeLv, curRaidModeLv;
    std::vector<std::vector<int>> buildingIdx;
    std::vector<std::vector<BuildingInfo>> buildingLv;
    std::vector<std::vector<float>> buildingTime;
    std::vector<ItemSaveStruct> itemSaveDB;
    std::vector<HeroSaveStruct> heroSaveDB;
    std::vector<int> questList;  // mission counters by MissionNumber
    // The castle skill objects to bind after a load, in race-number order (scene values).
    std::vector<engine::Ref<CastleSkills>> castleSkills;
    bool isAfterStageOnly = false;  // not used: the save operations take the flag
    bool isLoading = false;
    bool isSaving = false;
    engine::Ref<engine::GameObject> popupLoading, popupEnding;
    // Collaborators (scene values); an unset one falls back to the class's singleton.
    engine::Ref<ItemManager> itemManager;
    engine::Ref<LegionManager> legionManager;
    engine::Ref<CastleManager> castleManager;
    engine::Ref<StatusBar> statusBar;
    engine::Ref<MissionManager> missionManager;
    float audioValume = 0.5f;
    bool isAlpahTester = false;
    // Start-up collaborators (scene values). With the sheet holder set, the wake-up runs the data
    // start-up (RunStartUp); the scene wakes this manager after every other one has registered.
    engine::Ref<GoogleDataManager> googleDataManager;
    engine::Ref<NamePopup> namePopup;
    engine::Ref<StartModeManager> startModeManager;
    void ForEachHook(const engine::HookVisitor& visit) const override { resetHooks.ForEach(visit); }

    // The one-off reset's reward, in the reward popup's terms: gemCount is rubies, diamondCount gems.
    struct AlphaReward {
        int gemCount = 0, diamondCount = 0, steelCount = 0, chestCount = 0, ticketCount = 0;
        bool operator==(const AlphaReward&) const = default;
    };
    // The shop's side of the one-off reset, until the shop lands (scene wiring).
    struct ResetHooks {
        // PanelShop::Init's offer lookup: the Shop row of that name, or null.
        std::function<const ShopData*(const std::string& name)> shopRow;
        // popupBonusPanel's first-purchase bonus: its diamondCount, gemCount and steelCount.
        std::function<AlphaReward()> firstPurchaseBonus;
        // PopupBonusPanel::GetRewardAlpah on popupAlphaReward: adds the amounts to the record and shows
        // "ArenaRewardDesc2" (isFirstPurchase stays: the bonus is paid once per record). Unset: the
        // amounts are granted directly (logged).
        std::function<void(const AlphaReward&)> getRewardAlpah;
        LEGION_HOOKS(shopRow, firstPurchaseBonus, getRewardAlpah)
    };
    ResetHooks resetHooks;

    // The local store the record is saved in (shared; set by the scene builder or tests before the
    // first save or load). Without one, saves and loads log and do nothing. A store that could not be
    // opened, or opened read-only, is told to the player after the load.
    std::shared_ptr<engine::SaveStore> store;
    // Where the player's notices about the save go besides the toast (headless runs: stderr).
    std::function<void(const std::string&)> playerNotice;
    // Its first 13 characters are a new player's default name; empty: the device's own identifier.
    std::string deviceUniqueIdentifier;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Formation maps.
    void SaveCurRocateIdx(int unitidx, int slotidx);
    void RemoveCurRocateIdx(int slotidx);
    void SaveCurRocateIdxArena(int unitidx, int slotidx);
    void RemoveCurRocateIdxArena(int slotidx);
    // The map of formation curRocateSlotIdx (formation 0 when the stored index is out of range).
    RocateMap& GetCurRocateIdx();
    RocateMap& GetCurRocateIdxArena() { return unitRocatelistArena; }
    // Sets the formation in use; an index outside 0 to 2 is refused (logged).
    void SetCurRocateIdx(int idx);

    // Currencies: subtract c (a negative c grants), refresh the top bar and punch the icon.
    void UseGold(int c);
    void UseRuby(int c);
    void UseGem(int c);
    void UseStone(int c);
    void UseScroll(int c);
    void UseWeaponChest(int c);
    void UpdateTopList();

    // Castle skill lists: castle numbers Human 0, Orc 1, Elf 2, Undead 3.
    // The tree of that castle (the arena tree in arena mode); null for another number.
    std::vector<int>* GetCastleSkillLvList(int curCastleNum);
    int GetCastleUsedPoint(int curCastleNum);
    void ResetCastle(int curCastleNum);

    void AddMission(MissionNumber mission, int count);

    // Persistence. SaveData writes the local save as one transaction; false when it could not be
    // written (the previous save then stays whole).
    bool SaveData(bool isAfterStageOnly);
    void SaveServer(bool isAfterStageOnly);
    void SaveES3();
    void LoadES3();
    void SaveAndExit();
    void LoadGuestData();
    // The data start-up of the wake-up: the sheet set-up (ReadGoogleData), the record (LoadData),
    // the settings (LoadES3).
    void RunStartUp();
    // Chooses the record source: the cloud copy when the cloud-save object exists with backend use
    // and the record is known to be there ("first_open" is "false" or the local flag is false);
    // otherwise, or without a login, the local save, then AfterLoad. Nothing while a load runs.
    void LoadData();
    // The choice itself, once any first-open answer a signed-in start-up waits for has come.
    void ChooseRecordSource();
    // The refresh after a load: loading popup, items, the chosen castle, the roster, the first-start
    // popups, the placed squads, the towns, the top bar, the profile button; then isLoading clears.
    void AfterLoad();
    // A new player's popups: the name popup without a name; with no hero, the castle choice (no
    // castle owned) or the first hero picks; with heroes but no castle, the castle choice.
    void InitStart();
    void AfterReset();

    // The cloud copy: merges the backend's entries (key -> text) into the running game; an older
    // copy of the same login, or one whose record does not parse, changes nothing. Then the caller
    // runs AfterLoad.
    void LoadDataServer(const std::vector<std::pair<std::string, std::string>>& data);
    // Asks the cloud-save object to read the player's entries (the answer merges and refreshes).
    void LoadServer();
    // The one-off record reset with its compensation; true when it ran (a named record, not reset yet).
    bool ResetAlphaTester();
    void ResetDatePublic();
    void AlphaTesterReward();
    // The cloud-save object's end of a send: opens saving again, then sends once what the requests
    // made meanwhile left out (a full copy when any of them was a full save).
    void EndCloudSave();
    // True when the text is present and not empty.
    static bool CheckOk(std::string_view str) { return !str.empty(); }
    bool BeforeSave();
    bool IsFirstOpen() const { return !severData.isNameSet; }
    void InitTempHeroList() {}

    // Save points: the app's pause, focus loss and quit.
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    void OnApplicationQuit();

    // The local save keys of the lists.
    static constexpr const char* kKeyItemSaveList = "esJsonList_ItemSaveList";
    static constexpr const char* kKeyHeroSaveList = "esJsonList_HeroSaveList";

    // A stored value under `key` that the load could not keep as it was (unreadable, clamped,
    // dropped): logged, and the save file is copied aside before the next write (SaveStore).
    void NoteDamaged(std::string_view key, const std::string& what);
    // Clamps a loaded number to [lo, hi]; a change is logged and noted as damage. True when changed.
    bool ClampLoaded(std::string_view key, int& value, int lo, int hi);
    // After a load: copies a damaged save aside now and tells the player, once each, about damage, a
    // repaired file, a read-only save or one that cannot be opened.
    void ReportSaveState();
    // A notice for the player: a toast, and playerNotice when set.
    void TellPlayer(const std::string& text);

  private:
    // The tree of castle number 0-3 (Human, Orc, Elf, Undead), or nullptr.
    std::vector<int>* CastleTree(int curCastleNum);
    // The typed values' ranges (RecordBounds), applied by the local load.
    void ClampTypedValues();
    ItemManager* GetItemManager() const;
    LegionManager* GetLegionManager() const;
    StatusBar* GetStatusBar() const;
    void UseCurrency(int& field, int c, engine::Ref<engine::GameObject> StatusBar::*icon);
    // Scale 0.8 back to 1 over 0.4 real seconds with an elastic ease-out.
    static void PunchIcon(engine::GameObject* icon);
    void BeginCloudWait();
    engine::Routine CloudSaveTimeout(unsigned long long request);

    int preRank = 0;
    bool skippedCloud_ = false, skippedFull_ = false;
    bool damageTold_ = false;       // the damaged-save notice was given
    bool saveFailureTold_ = false;  // a failed (or impossible) save was told: once per run
    unsigned long long saveRequest_ = 0;
    double cloudSaveStartedAt_ = 0;
    std::vector<int> appListeners_;
};

}  // namespace legion
