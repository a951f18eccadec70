// SaveManager: first-start defaults, keys, lists, formations, currencies, save cadence and faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "engine/services/Device.h"
#include "engine/store/SaveStore.h"
#include "fixtures/EngineFixture.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/MissionManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/StatusBar.h"

using namespace legion;

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// A temporary data dir with its own save store.
class TempStore {
  public:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for the stores within one process.
    TempStore() {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("legion-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(dir_);
    }
    // The error_code overload reports a failed removal instead of throwing, as an exception
    // leaving a destructor would end the program.
    ~TempStore() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path() const { return (dir_ / "save.db").string(); }

  private:
    fs::path dir_;
};

// A cloud-save object whose requests never answer (a lost connection).
class SilentCloud : public PlayFabSaveData {
  public:
    // The counters and flags record what SaveManager asked for. Neither override reports an end,
    // so a request sent here stays open until SaveManager gives up on it or a test resets
    // isSaving.
    int sends = 0;
    int exits = 0;
    std::vector<bool> flags;
    void SaveAndExit() override { ++exits; }
    void SetUserDataAll(bool isAfterStageOnly) override {
        ++sends;
        flags.push_back(isAfterStageOnly);
    }
};

// The game scene's collaborators of the record, then the SaveManager woken last, on a temp store.
class SaveManagerTest : public enginetest::EngineTest {
  protected:
    // Builds the scene without loading a record: a test calls Load itself, so it can put values
    // into the store beforehand. The SaveManager comes last because NewSaveManager hands it the
    // castle skill objects made here.
    void SetUp() override {
        EngineTest::SetUp();
        store = OpenStore();
        auto* root = GameObject::Create("Managers");
        bar = root->AddComponent<StatusBar>();
        // The status bar gets an object for each currency, since the currency operations show
        // their result there and the punch test reads the icons' scale.
        bar->statusGold = GameObject::Create("Gold");
        bar->statusEnerge = GameObject::Create("Ruby");
        bar->statusGem = GameObject::Create("Gem");
        bar->statusStone = GameObject::Create("Stone");
        bar->statusScroll = GameObject::Create("Scroll");
        bar->statusWeapon = GameObject::Create("Weapon");
        root->AddComponent<CastleManager>();
        missions = root->AddComponent<MissionManager>();
        items = root->AddComponent<ItemManager>();
        legion = root->AddComponent<LegionManager>();
        flow = root->AddComponent<ZRGameManager>();
        for (int race = 0; race < 4; ++race) {
            auto* skills =
                GameObject::Create("CastleSkill" + std::to_string(race))->AddComponent<CastleSkills>();
            // castleNum is what ties a skill object to its race's tree; the first-start test
            // checks which number gets which tree.
            skills->castleNum = race;
            castleSkills.push_back(skills);
        }
        save = NewSaveManager();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The application state is reached through static calls and outlives a test, so a quit
        // request must be reset before the next one.
        engine::Application::Reset();
    }

    std::shared_ptr<engine::SaveStore> OpenStore() {
        auto s = std::make_shared<engine::SaveStore>();
        // An ASSERT cannot be used here, because it needs a function that returns void.
        EXPECT_TRUE(s->Open(temp.path()));
        return s;
    }

    SaveManager* NewSaveManager() {
        auto* sm = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        // Store and identifier are set after the component exists but before a load, which needs
        // the store to read from and the identifier for the default user name.
        sm->store = store;
        sm->deviceUniqueIdentifier = "0123456789abcdefXYZ";
        for (CastleSkills* s : castleSkills) sm->castleSkills.push_back(s);
        return sm;
    }

    // A fresh start of the game on the same store: new SaveManager, local load, items and roster rebuilt.
    SaveManager* Restart() {
        // The old manager is given up here, so a reference into its record must not be used after
        // Restart. The item and legion managers stay the same objects and are refilled from the
        // new manager's lists.
        engine::Destroy(save->gameObject());
        save = NewSaveManager();
        // The record has to be loaded first: the item map and the roster are rebuilt from the
        // saved lists that this call fills.
        save->LoadGuestData();
        items->LoadItemDB();
        legion->LoadTotalDic();
        return save;
    }

    // A local load into the current manager (the first start of these tests).
    void Load() {
        // Uses the same order as Restart, for the same reason: the lists first, then what is built
        // from them.
        save->LoadGuestData();
        items->LoadItemDB();
        legion->LoadTotalDic();
    }

    // The marker text lets a test tell an absent key from a stored empty text.
    std::string Stored(const std::string& key) { return store->LoadString(key, "<absent>"); }

    // Declared before the store pointer, so it is destroyed after it and the fixture has released
    // the store by the time the directory is removed.
    TempStore temp;
    std::shared_ptr<engine::SaveStore> store;
    StatusBar* bar = nullptr;
    MissionManager* missions = nullptr;
    ItemManager* items = nullptr;
    LegionManager* legion = nullptr;
    ZRGameManager* flow = nullptr;
    std::vector<CastleSkills*> castleSkills;
    SaveManager* save = nullptr;
};

// Top-level member names of a JSON object text, in order.
std::vector<std::string> TopLevelNames(const std::string& json) {
    // Works as a small scanner that counts nesting depth and skips each text as a whole. Braces
    // inside a text, such as the lists stored as JSON in text members, therefore do not change the
    // depth.
    std::vector<std::string> names;
    int depth = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (c == '"') {
            size_t end = i + 1;
            while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
            // A text is a member name if a colon follows its closing quote directly, so this
            // relies on JSON written without spaces there. Depth 1 leaves out the names of nested
            // objects.
            if (depth == 1 && end + 1 < json.size() && json[end + 1] == ':')
                names.push_back(json.substr(i + 1, end - i - 1));
            // Continues from the closing quote; the loop's own increment then steps past it.
            i = end;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return names;
}

// Gives every int, bool and text member of a record a value of its own (by position), or collects
// the members as texts, through the record's Visit.
struct DistinctValues {
    // Position of the next member. Members of other types count too, so a value depends on the
    // place in the record alone.
    int n = 0;
    // Starting at 1000 keeps the values away from the defaults: an int at position 12 becomes
    // 1012.
    void operator()(const char*, int& v) { v = 1000 + n++; }
    void operator()(const char*, bool& v) {
        // A bool has no room for a value of its own, so it is flipped, which at least makes it
        // differ from what was loaded.
        v = !v;
        ++n;
    }
    void operator()(const char* name, std::string& v) { v = std::string(name) + "-" + std::to_string(n++); }
    // Catches the types without an overload of their own, such as the date; the plain overloads
    // win for int, bool and text.
    template <class T>
    void operator()(const char*, T&) {
        ++n;
    }
};
// Leaves out members of other types, so two collections of the same record type have equal length
// and can be compared index by index.
struct CollectValues {
    std::vector<std::pair<std::string, std::string>> out;
    void operator()(const char* name, int& v) { out.emplace_back(name, std::to_string(v)); }
    void operator()(const char* name, bool& v) { out.emplace_back(name, v ? "true" : "false"); }
    void operator()(const char* name, std::string& v) { out.emplace_back(name, v); }
    template <class T>
    void operator()(const char*, T&) {}
};

// Gives the members distinct values, saves, restarts and compares. Two fields sharing a key, or
// one read back from another's key, would show up as a wrong value.
TEST_F(SaveManagerTest, EveryTypedFieldComesBackUnderItsOwnKey) {
    Load();
    DistinctValues set;
    save->severData.Visit(set);
    // The two times are set by hand, because DistinctValues does not change a date and speedTime
    // lies outside the record.
    save->severData.lastDailyRewardTime = engine::DateTime(2026, 3, 4, 5, 6, 7);
    save->speedTime = engine::DateTime(2026, 1, 2, 3, 4, 5);
    // Fields with a narrow range keep distinct values inside it.
    save->severData.curRocateSlotIdx = 2;
    save->severData.skipStage = 2;
    save->severData.unitCount = 7;
    save->severData.curTown = 3;
    save->severData.curTownOpenIdx = 4;
    // Collected after the narrow fields have been set, so it holds the values that really go into
    // the store.
    CollectValues before;
    save->severData.Visit(before);
    ASSERT_TRUE(save->SaveData(true));

    Restart();
    CollectValues after;
    save->severData.Visit(after);
    // Texts that the local load does not read back as typed values.
    const std::vector<std::string> notTyped = {"dateTime",
                                               "dateTimeString",
                                               "castleSkillTreeArenaArray",
                                               "curItemStruct",
                                               "curHeroStruct",
                                               "unitRocatelistKey0",
                                               "unitRocatelistValue0",
                                               "unitRocatelistKey1",
                                               "unitRocatelistValue1",
                                               "unitRocatelistKey2",
                                               "unitRocatelistValue2",
                                               "unitRocatelistArenaKey",
                                               "unitRocatelistArenaValue"};
    // The loop below reads both lists with one index, so it must not start if their lengths
    // differ.
    ASSERT_EQ(before.out.size(), after.out.size());
    int compared = 0;
    for (size_t i = 0; i < before.out.size(); ++i) {
        const std::string& name = before.out[i].first;
        if (std::find(notTyped.begin(), notTyped.end(), name) != notTyped.end()) continue;
        // The length test comes first because size() - 5 would wrap around for a shorter name and
        // compare would throw.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "Array") == 0) continue;  // JSON copies
        EXPECT_EQ(after.out[i].second, before.out[i].second) << name;
        ++compared;
    }
    // The fixed count keeps the skip rules above from hiding a field. A new typed field in the
    // record changes this number.
    EXPECT_EQ(compared, 45);  // every typed value but the daily-reward time, checked below
    EXPECT_EQ(engine::DateTime(save->severData.lastDailyRewardTime), engine::DateTime(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(save->speedTime, engine::DateTime(2026, 1, 2, 3, 4, 5));
}

TEST_F(SaveManagerTest, FirstStartGivesTheNewPlayerRecord) {
    Load();
    // This is a reference into the live record, so it also shows the results of the later
    // LoadGuestData calls in this test.
    const auto& d = save->severData;
    EXPECT_EQ(d.gold, 1500);
    EXPECT_EQ(d.gem, 80);
    EXPECT_EQ(d.ruby, 500);
    EXPECT_EQ(d.stone, 10);
    EXPECT_EQ(d.arenaScroll, 5);
    EXPECT_EQ(d.remainScroll, 5);
    EXPECT_EQ(d.userLv, 1);
    EXPECT_EQ(d.unitCount, 3);
    EXPECT_EQ(d.curCastle, "CastleHuman");
    EXPECT_EQ(d.chatLadder, -1);
    EXPECT_FALSE(d.isNameSet);
    EXPECT_TRUE(save->IsFirstOpen());
    // The name is the first 13 characters of the 19-character identifier set in NewSaveManager.
    EXPECT_EQ(d.userName, "0123456789abc");
    // Without an identifier set, the device's own one (32 hex digits) gives the name.
    save->deviceUniqueIdentifier.clear();
    save->LoadGuestData();
    EXPECT_EQ(d.userName, engine::Device::DeviceUniqueIdentifier().substr(0, 13));
    save->deviceUniqueIdentifier = "0123456789abcdefXYZ";
    save->LoadGuestData();
    // The earliest date written as year, month, day and time: 0001, 01, 01 and 000000.
    EXPECT_EQ(d.dateTimeString, "00010101000000");
    EXPECT_EQ(engine::DateTime(d.lastDailyRewardTime), engine::DateTime::MinValue());
    const std::vector<int> nodes(18, 0);
    EXPECT_EQ(save->castleSkillTreeHuman, nodes);
    EXPECT_EQ(save->castleSkillTreeElf, nodes);
    EXPECT_EQ(save->castleSkillTreeOrc, nodes);
    EXPECT_EQ(save->castleSkillTreeUndead, nodes);
    EXPECT_EQ(save->castleLv, std::vector<int>(10, 0));
    EXPECT_EQ(save->questList, std::vector<int>(20, 0));
    std::vector<int> bosses(10, 0);
    // The first boss and the first raid are open from the start, so element 0 is 1 and the rest
    // are 0.
    bosses[0] = 1;
    EXPECT_EQ(save->curBossModeLv, bosses);
    EXPECT_EQ(save->curRaidModeLv, bosses);
    ASSERT_EQ(save->buildingIdx.size(), 5u);
    for (size_t town = 0; town < 5; ++town) {
        SCOPED_TRACE(town);
        ASSERT_EQ(save->buildingIdx[town].size(), 10u);
        ASSERT_EQ(save->buildingLv[town].size(), 10u);
        // Slot 0 of a town holds building 0, and -1 marks the other nine slots as empty.
        EXPECT_EQ(save->buildingIdx[town][0], 0);
        for (size_t slot = 1; slot < 10; ++slot) EXPECT_EQ(save->buildingIdx[town][slot], -1);
        // Only the first town starts with its main slot at grade 1; in the other four it is 0.
        EXPECT_EQ(save->buildingLv[town][0].grade, town == 0 ? 1 : 0);
        EXPECT_EQ(save->buildingTime[town], std::vector<float>(10, 0.0f));
    }
    EXPECT_TRUE(save->itemSaveDB.empty());
    EXPECT_TRUE(save->heroSaveDB.empty());
    // An empty list is kept as JSON with an empty target, not as an empty text.
    EXPECT_EQ(d.curItemStruct, R"({"target":[]})");
    EXPECT_EQ(d.curHeroStruct, R"({"target":[]})");
    EXPECT_EQ(save->unitRocatelist.size(), 3u);
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
    // The castle skill objects are bound to the record's own trees.
    EXPECT_EQ(castleSkills[0]->castleSkillLv, &save->castleSkillTreeHuman);
    // The numbers do not follow the Human, Elf, Orc order used above: 1 is Orc and 2 is Elf. The
    // objects hold pointers to the lists, so a list must be changed in place and not replaced by
    // another one.
    EXPECT_EQ(castleSkills[1]->castleSkillLv, &save->castleSkillTreeOrc);
    EXPECT_EQ(castleSkills[2]->castleSkillLv, &save->castleSkillTreeElf);
    EXPECT_EQ(castleSkills[3]->castleSkillLv, &save->castleSkillTreeUndead);
}

// Pins the stored key names. Renaming one would make existing saves lose that value, as a load
// would find nothing under the new key.
TEST_F(SaveManagerTest, FieldsWhoseKeysDifferFromTheirNames) {
    Load();
    auto& d = save->severData;
    d.winContiPoint = 2;
    d.isNameSet = true;
    save->castleLv[3] = 4;
    // HeroBuy has the number 4, so the 6 becomes the fifth element of the stored list.
    save->questList[static_cast<int>(MissionNumber::HeroBuy)] = 6;
    save->curBossModeLv[1] = 7;
    save->curRaidModeLv[2] = 8;
    ASSERT_TRUE(save->SaveData(false));

    // The default -99 cannot be mistaken for the stored 2, so an absent key would be noticed.
    EXPECT_EQ(store->LoadInt("es_pvpRankContPoint", -99), 2);
    EXPECT_TRUE(store->LoadBool("es_isRanked", false));
    EXPECT_FALSE(store->KeyExists("es_winContiPoint"));
    EXPECT_FALSE(store->KeyExists("es_isNameSet"));
    EXPECT_EQ(Stored("esJsonList_castleLvArena"), R"({"target":[0,0,0,4,0,0,0,0,0,0]})");
    // SaveData also refreshes the text copy in the record, and it must equal what was stored.
    EXPECT_EQ(Stored("esJsonList_castleQuest"), d.questArray);
    EXPECT_NE(d.questArray.find("[0,0,0,0,6,"), std::string::npos);
    EXPECT_EQ(Stored("esJsonList_curBossModeLvArrayArena"), R"({"target":[1,7,0,0,0,0,0,0,0,0]})");
    EXPECT_EQ(Stored("esJsonList_curRaidModeLvArrayArena"), R"({"target":[1,0,8,0,0,0,0,0,0,0]})");
    EXPECT_EQ(Stored("es_dateTime_string"), d.dateTimeString);
    EXPECT_EQ(d.dateTimeString.size(), 14u);

    // And they come back under the same keys.
    Restart();
    EXPECT_EQ(save->severData.winContiPoint, 2);
    EXPECT_TRUE(save->severData.isNameSet);
    EXPECT_FALSE(save->IsFirstOpen());
    EXPECT_EQ(save->castleLv[3], 4);
    EXPECT_EQ(save->questList[4], 6);
    EXPECT_EQ(save->curBossModeLv[1], 7);
    EXPECT_EQ(save->curRaidModeLv[2], 8);
}

// An empty text or an empty list gives the full default, while a short list keeps its own elements
// and is filled up behind them. Castle levels 2, 1 thus become 2, 1 and eight zeros.
TEST_F(SaveManagerTest, StoredListsFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        const char* text;
        // A pointer to the member lets one loop check different lists of the manager.
        std::vector<int> SaveManager::*list;
        std::vector<int> expected;
    };
    std::vector<int> bossDefault(10, 0);
    bossDefault[0] = 1;
    const std::vector<Case> cases = {
        {"esJsonList_castleSkillTreeElf", "", &SaveManager::castleSkillTreeElf, std::vector<int>(18, 0)},
        {"esJsonList_castleSkillTreeOrc", R"({"target":[]})", &SaveManager::castleSkillTreeOrc,
         std::vector<int>(18, 0)},
        {"esJsonList_castleLvArena", R"({"target":[]})", &SaveManager::castleLv, std::vector<int>(10, 0)},
        {"esJsonList_castleQuest", "", &SaveManager::questList, std::vector<int>(20, 0)},
        {"esJsonList_curBossModeLvArrayArena", R"({"target":[]})", &SaveManager::curBossModeLv, bossDefault},
        // Element 0 of the boss and raid levels is raised from 0 to 1, loaded or not; others stay.
        {"esJsonList_curBossModeLvArrayArena",
         R"({"target":[0,3,0,0,0,0,0,0,0,0]})",
         &SaveManager::curBossModeLv,
         {1, 3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"esJsonList_curRaidModeLvArrayArena",
         R"({"target":[5,0,0,0,0,0,0,0,0,0]})",
         &SaveManager::curRaidModeLv,
         {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A list shorter than its default is filled up; readers index the full size.
        {"esJsonList_castleLvArena",
         R"({"target":[2,1]})",
         &SaveManager::castleLv,
         {2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // The same manager is loaded again for every case. The key is deleted afterwards so that its
    // text does not carry over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        store->SaveString(c.key, c.text);
        save->LoadGuestData();
        EXPECT_EQ(save->*c.list, c.expected);
        store->DeleteKey(c.key);
    }
}

// A formation is stored as two lists that belong together by index: cell 12 holds hero 4 and cell
// 1003 holds hero 9.
TEST_F(SaveManagerTest, AStoredFormationLoadsAsItsMap) {
    store->SaveString("esJsonList_unitRocatelistDicKey0", R"({"target":[12,1003]})");
    store->SaveString("esJsonList_unitRocatelistDicValue0", R"({"target":[4,9]})");
    Load();
    const auto& map = save->GetCurRocateIdx();
    ASSERT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.Keys(), (std::vector<int>{12, 1003}));
    EXPECT_EQ(map.Values(), (std::vector<int>{4, 9}));
    // Nothing was stored for the second formation, so it must stay empty instead of taking over
    // the first one's entries.
    EXPECT_EQ(save->unitRocatelist[1].Count(), 0u);
}

TEST_F(SaveManagerTest, FormationsKeepTheirOrderThroughAFullSave) {
    Load();
    // The arguments are hero key and then cell, but the map is keyed by cell, so this becomes 12
    // -> 4.
    save->SaveCurRocateIdx(4, 12);
    save->SaveCurRocateIdx(9, 1003);
    save->RemoveCurRocateIdx(12);
    save->SaveCurRocateIdx(5, 7);  // takes the slot of the removed cell 12
    save->SaveCurRocateIdxArena(3, 20);
    ASSERT_TRUE(save->SaveData(false));
    // The new cell 7 comes before 1003 although it was added last, because it reuses the freed
    // slot. The stored lists must keep that order, or keys and values would no longer match by
    // index.
    EXPECT_EQ(save->severData.unitRocatelistKey0, R"({"target":[7,1003]})");
    EXPECT_EQ(save->severData.unitRocatelistValue0, R"({"target":[5,9]})");

    Restart();
    EXPECT_EQ(save->GetCurRocateIdx().Keys(), (std::vector<int>{7, 1003}));
    EXPECT_EQ(save->GetCurRocateIdx().Values(), (std::vector<int>{5, 9}));
    EXPECT_EQ(save->GetCurRocateIdxArena().Keys(), (std::vector<int>{20}));
    EXPECT_EQ(save->GetCurRocateIdxArena().Values(), (std::vector<int>{3}));
}

TEST_F(SaveManagerTest, FormationOperationsFollowTheArenaFlag) {
    Load();
    // With the flag on, the general calls for saving and removing work on the arena formation. The
    // calls with Arena in their name reach it whatever the flag says, as the second half shows.
    flow->isArenaMode = true;
    save->SaveCurRocateIdx(4, 12);
    EXPECT_EQ(save->GetCurRocateIdxArena().Count(), 1u);
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
    save->RemoveCurRocateIdx(12);
    EXPECT_EQ(save->GetCurRocateIdxArena().Count(), 0u);
    flow->isArenaMode = false;
    save->SaveCurRocateIdx(4, 12);
    save->SaveCurRocateIdxArena(8, 30);
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 1u);
    EXPECT_EQ(save->GetCurRocateIdxArena().Count(), 1u);
    // A formation index from outside the three formations is refused.
    save->SetCurRocateIdx(5);
    EXPECT_EQ(save->severData.curRocateSlotIdx, 0);
    // Index 2 is the last valid one. Its empty map shows that the current formation has really
    // changed, since formation 0 holds an entry.
    save->SetCurRocateIdx(2);
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
}

// The operations subtract, so a negative amount is a grant. Gold goes from 1500 to 1750 with -250
// and then to 1650 with 100, and the status bar must follow both times.
TEST_F(SaveManagerTest, CurrencyOperationsSubtractAndGrant) {
    Load();
    struct Case {
        void (SaveManager::*op)(int);
        int SaveManager::ServerSaveData::*field;
        int StatusBar::*shown;
    };
    const std::vector<Case> cases = {
        {&SaveManager::UseGold, &SaveManager::ServerSaveData::gold, &StatusBar::gold},
        {&SaveManager::UseRuby, &SaveManager::ServerSaveData::ruby, &StatusBar::ruby},
        {&SaveManager::UseGem, &SaveManager::ServerSaveData::gem, &StatusBar::gem},
        {&SaveManager::UseStone, &SaveManager::ServerSaveData::stone, &StatusBar::stone},
        {&SaveManager::UseScroll, &SaveManager::ServerSaveData::remainScroll, &StatusBar::scroll},
        {&SaveManager::UseWeaponChest, &SaveManager::ServerSaveData::weaponChest, &StatusBar::weaponChest},
    };
    for (const Case& c : cases) {
        int before = save->severData.*c.field;
        (save->*c.op)(-250);
        EXPECT_EQ(save->severData.*c.field, before + 250);
        EXPECT_EQ(bar->*c.shown, before + 250);
        (save->*c.op)(100);
        EXPECT_EQ(save->severData.*c.field, before + 150);
        EXPECT_EQ(bar->*c.shown, before + 150);
    }
    // No balance check: a debt stays.
    save->severData.gold = 1500;
    save->UseGold(2000);
    EXPECT_EQ(save->severData.gold, -500);
    // The arena scrolls start at 5 like the ordinary ones, but UseScroll must not have touched
    // them.
    EXPECT_EQ(save->severData.arenaScroll, 5);
}

TEST_F(SaveManagerTest, CurrencyIconPunchRunsOnTheRealClock) {
    Load();
    engine::Transform* icon = bar->statusGem->transform();
    // With the game clock stopped, an animation that ran on scaled time would stay at its first
    // frame.
    engine::Time::SetTimeScale(0.0f);
    save->UseGem(-5);
    EXPECT_FLOAT_EQ(icon->localScale().x, 0.8f);
    // After 0.2 s the icon is on its way, and after 0.45 s in total it must be back at full size.
    Step(0.2);
    EXPECT_NE(icon->localScale().x, 0.8f);
    Step(0.25);
    EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(bar->statusGold->transform()->localScale().x, 1.0f);
    // The time scale is shared by the whole program, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SaveManagerTest, StageOnlySavesLeaveTownsAndFormationsAsStored) {
    Load();
    save->buildingIdx[1][3] = 6;
    save->SaveCurRocateIdx(4, 12);
    // A full save first, so that there are stored towns and formations for the stage-only save to
    // leave alone.
    ASSERT_TRUE(save->SaveData(false));
    const std::string townBefore = Stored("esJsonList_buildingIdx1");
    const std::string formationBefore = Stored("esJsonList_unitRocatelistDicKey0");
    EXPECT_NE(townBefore.find("6"), std::string::npos);
    EXPECT_FALSE(save->buildingIdxArrayServer.empty());

    // Changes both kinds of data: towns, times and formations, which a stage-only save skips, and
    // gold and castle skills, which it writes.
    save->buildingIdx[1][3] = 2;
    save->buildingTime[0][0] = 4.5f;
    save->SaveCurRocateIdx(9, 1003);
    save->UseGold(500);
    save->castleSkillTreeOrc[2] = 3;
    ASSERT_TRUE(save->SaveData(true));
    EXPECT_EQ(Stored("esJsonList_buildingIdx1"), townBefore);
    // The 4.5 set above lives in memory only; the stored times are still those of the full save.
    EXPECT_EQ(Stored("esJsonList_buildingTime0"), R"({"target":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]})");
    EXPECT_EQ(Stored("esJsonList_unitRocatelistDicKey0"), formationBefore);
    EXPECT_EQ(store->LoadInt("es_gold", 0), 1000);
    EXPECT_NE(Stored("esJsonList_castleSkillTreeOrc").find("[0,0,3,"), std::string::npos);

    // After a restart the skipped changes are gone: the building is 6 again, not 2, and the
    // formation has its one old entry, while gold keeps the new 1000.
    Restart();
    EXPECT_EQ(save->buildingIdx[1][3], 6);
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 1u);
    EXPECT_EQ(save->severData.gold, 1000);
}

TEST_F(SaveManagerTest, FullSaveBuildsTheCloudTownTexts) {
    Load();
    ASSERT_TRUE(save->SaveData(false));
    // The cloud text is a list of key and value pairs in which a value is itself a JSON text,
    // hence the escaped quotes inside it. Searching backwards from position 0 tests that the text
    // starts this way.
    const std::string& idx = save->buildingIdxArrayServer;
    EXPECT_EQ(idx.rfind(R"({"target":[{"key":"esJsonList_buildingIdx0","value":"{\"target\":[0,-1,)", 0), 0u)
        << idx;
    EXPECT_NE(idx.find("esJsonList_buildingIdx4"), std::string::npos);
    // The search text contains the backslashes because it looks inside such a nested value.
    EXPECT_NE(save->buildingLvArrayServer.find(R"(\"grade\":1,\"lv\":0)"), std::string::npos);
    EXPECT_NE(save->buildingTimeArrayServer.find("esJsonList_buildingTime2"), std::string::npos);
}

// Guards against a save that skips empty lists. The last sold item or hero would then remain in
// the store and come back at the next start.
TEST_F(SaveManagerTest, SoldItemsAndHeroesStaySoldAfterTheLastOneGoes) {
    Load();
    ItemSaveStruct sword{"ITEM3", 1, 2, 0, 0, 0, -1, 1, 0};
    HeroSaveStruct knight{"UNIT_Knight", 3, 0, 1, 0, 1, -1, -1, R"({"target":[0,0,0,0,0,0,0,0]})"};
    items->AddItem(sword);
    legion->AddHero(knight);
    ASSERT_TRUE(save->SaveData(true));
    Restart();
    ASSERT_EQ(save->itemSaveDB.size(), 1u);
    EXPECT_EQ(save->itemSaveDB[0], sword);
    ASSERT_EQ(save->heroSaveDB.size(), 1u);
    EXPECT_EQ(save->heroSaveDB[0], knight);

    // The item is removed by its number 1 and the hero by its key 0, the values given in the
    // records above.
    items->RemoveItem(1);
    legion->RemoveHero(0);
    ASSERT_TRUE(save->SaveData(true));
    EXPECT_EQ(Stored(SaveManager::kKeyItemSaveList), R"({"target":[]})");
    EXPECT_EQ(Stored(SaveManager::kKeyHeroSaveList), R"({"target":[]})");
    Restart();
    EXPECT_TRUE(save->itemSaveDB.empty());
    EXPECT_TRUE(save->heroSaveDB.empty());
}

// Saving before a load must not replace stored heroes with the still empty roster. BeforeSave
// returns false in that state, yet SaveData succeeds for the rest of the record.
TEST_F(SaveManagerTest, ASaveBeforeTheRosterIsLoadedKeepsTheStoredLists) {
    const std::string heroes = R"({"target":[{"unitKey":"UNIT_Elf","unitLv":2,"heroKeyNum":5}]})";
    store->SaveString(SaveManager::kKeyHeroSaveList, heroes);
    ASSERT_TRUE(save->SaveData(true));  // nothing loaded yet: no roster, no item map
    EXPECT_EQ(Stored(SaveManager::kKeyHeroSaveList), heroes);
    EXPECT_FALSE(store->KeyExists(SaveManager::kKeyItemSaveList));
    EXPECT_FALSE(save->BeforeSave());
}

// A value that cannot be read is treated as if it had not been stored: the load goes on, the field
// gets its default and a warning is logged.
TEST_F(SaveManagerTest, CorruptOrForeignTypedValuesCountAsAbsent) {
    store->SaveString("es_gold", "lots");                               // a text where an int belongs
    store->SaveInt("es_curCastle", 7);                                  // an int where a text belongs
    store->SaveString("esJsonList_castleLvArena", "{\"target\":[1,2");  // cut short
    store->SaveString("esJsonList_castleSkillTreeHuman", "not json at all");
    store->SaveString(SaveManager::kKeyHeroSaveList, "[garbage");
    store->SaveString(SaveManager::kKeyItemSaveList, R"({"target":"nope"})");
    store->SaveString("esJsonList_buildingLv2", R"({"target":[{"grade":"x"}]})");
    // Formation lists of unequal length, and one with a non-number cell.
    store->SaveString("esJsonList_unitRocatelistDicKey0", R"({"target":[12,1003,5]})");
    store->SaveString("esJsonList_unitRocatelistDicValue0", R"({"target":[4,9]})");
    store->SaveString("esJsonList_unitRocatelistArenaDicKeyArena", R"({"target":[12,"x"]})");
    store->SaveString("esJsonList_unitRocatelistArenaDicValueArena", R"({"target":[4,9]})");
    store->SaveInt("es_curRocateSlotIdx", 7);  // no such formation
    int warnings = 0;
    // Counts messages above the plain log level, whatever their text is.
    engine::Debug::SetListener([&](engine::LogLevel level, std::string_view) {
        if (level != engine::LogLevel::Log) ++warnings;
    });
    Load();
    // The listener refers to a local variable, so it must be removed before the test ends.
    engine::Debug::SetListener(nullptr);

    EXPECT_EQ(save->severData.gold, 1500);
    EXPECT_EQ(save->severData.curCastle, "CastleHuman");
    EXPECT_EQ(save->castleLv, std::vector<int>(10, 0));
    EXPECT_EQ(save->castleSkillTreeHuman, std::vector<int>(18, 0));
    // The record's text copy of the unreadable list is emptied too, so the broken text is not
    // passed on.
    EXPECT_EQ(save->severData.castleSkillTreeHumanArray, "");
    EXPECT_TRUE(save->heroSaveDB.empty());
    EXPECT_EQ(save->severData.curHeroStruct, R"({"target":[]})");
    EXPECT_TRUE(save->itemSaveDB.empty());
    EXPECT_EQ(save->buildingLv[2].size(), 10u);
    // Three cells with two heroes cannot be paired reliably, so the whole formation is dropped
    // instead of keeping the first two pairs.
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
    EXPECT_EQ(save->GetCurRocateIdxArena().Count(), 0u);
    EXPECT_EQ(save->severData.curRocateSlotIdx, 0);
    // This is a lower bound, because one broken value may lead to more than one message.
    EXPECT_GE(warnings, 7);
}

TEST_F(SaveManagerTest, ARequestDuringACloudSaveStillSavesLocally) {
    auto* cloud = GameObject::Create("Cloud")->AddComponent<SilentCloud>();
    // The component registers itself as the shared instance, which is where SaveManager looks for
    // it.
    ASSERT_EQ(PlayFabSaveData::instance, cloud);
    Load();
    save->SaveServer(true);
    EXPECT_TRUE(save->isSaving);
    EXPECT_EQ(cloud->sends, 1);

    save->UseGold(300);
    // This is a full save, unlike the first request, so the towns are written as well. Gold is
    // 1500 - 300 = 1200 in the store although nothing is sent.
    save->SaveServer(false);
    EXPECT_EQ(store->LoadInt("es_gold", 0), 1200);
    EXPECT_EQ(cloud->sends, 1);  // only the cloud send is skipped
    EXPECT_FALSE(Stored("esJsonList_buildingIdx0").empty());

    // The answer never comes: the request stops blocking after the timeout (real time).
    engine::Time::SetTimeScale(0.0f);
    // The game clock stands still, so the timeout has to count real time. The loop allows 35
    // seconds and stops as soon as the block is lifted.
    for (int i = 0; i < 35 && save->isSaving; ++i) Step(1.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(save->isSaving);
    save->SaveServer(true);
    EXPECT_EQ(cloud->sends, 2);
    // Both sends were stage-only; the full request made in between never reached the cloud object.
    EXPECT_EQ(cloud->flags, (std::vector<bool>{true, true}));
}

// The timeout must not depend on the manager being updated, since an inactive object gets no
// updates.
TEST_F(SaveManagerTest, ALostCloudAnswerStopsBlockingEvenWhileTheManagerIsInactive) {
    auto* cloud = GameObject::Create("Cloud")->AddComponent<SilentCloud>();
    Load();
    save->gameObject()->SetActive(false);
    save->SaveServer(true);
    // Ten seconds are too short for the timeout, so the next request is not sent. After 35 seconds
    // in total it has run out and the request goes through.
    Step(10.0);
    save->SaveServer(true);
    EXPECT_EQ(cloud->sends, 1);
    Step(25.0);
    save->SaveServer(true);
    EXPECT_EQ(cloud->sends, 2);
    EXPECT_TRUE(save->isSaving);
}

TEST_F(SaveManagerTest, WithoutACloudObjectTheSaveEndsAtOnce) {
    // The test means something only without a cloud object, so it makes sure that none is
    // registered.
    ASSERT_EQ(PlayFabSaveData::instance, nullptr);
    Load();
    save->SaveServer(true);
    EXPECT_FALSE(save->isSaving);
    EXPECT_TRUE(store->KeyExists("es_gold"));
    // A cloud object that is not logged in ends the request at once too.
    GameObject::Create("Cloud")->AddComponent<PlayFabSaveData>();
    save->SaveServer(false);
    EXPECT_FALSE(save->isSaving);
}

TEST_F(SaveManagerTest, SaveAndExitAlwaysWritesTheLocalSave) {
    Load();
    auto* ending = GameObject::Create("Ending");
    // Starts hidden, so that the check at the end shows that SaveAndExit opened it.
    ending->SetActive(false);
    save->popupEnding = ending;
    save->UseGold(100);
    save->SaveAndExit();  // no cloud object: save, then quit at once
    EXPECT_EQ(store->LoadInt("es_gold", 0), 1400);
    EXPECT_TRUE(eng->quitRequested());

    // Clears the quit request of the first half before the second one starts.
    engine::Application::Reset();
    auto* cloud = GameObject::Create("Cloud")->AddComponent<SilentCloud>();
    save->SaveServer(true);  // a cloud save in flight
    save->UseGold(100);
    save->SaveAndExit();
    EXPECT_EQ(store->LoadInt("es_gold", 0), 1300);
    EXPECT_EQ(cloud->exits, 0);  // quits at once instead of a second cloud request

    // Plays the part of an answered request. With no save in flight, leaving is handed to the
    // cloud object and the ending popup is shown.
    save->isSaving = false;
    save->SaveAndExit();
    EXPECT_EQ(cloud->exits, 1);
    EXPECT_TRUE(ending->activeSelf());
}

// Losing focus, pausing and quitting each have to write the save, as the program may not get
// another chance. Gaining focus must not.
TEST_F(SaveManagerTest, AppEventsAreSavePoints) {
    Load();
    save->audioValume = 0.25f;
    save->buildingIdx[2][4] = 3;
    engine::Application::NotifyFocus(true);
    EXPECT_FALSE(store->KeyExists("es_gold"));
    engine::Application::NotifyFocus(false);
    EXPECT_TRUE(store->KeyExists("es_gold"));
    EXPECT_FLOAT_EQ(store->LoadFloat("AudioVolume", 0.0f), 0.25f);
    // The building lists are written too, so losing focus makes a full save, not a stage-only one.
    EXPECT_NE(Stored("esJsonList_buildingIdx2").find("[0,-1,-1,-1,3,"), std::string::npos);

    save->UseRuby(100);
    engine::Application::NotifyPause(true);
    // Ruby starts at 500, so the pause stores 400 and the quit stores 300.
    EXPECT_EQ(store->LoadInt("es_ruby", 0), 400);
    save->UseRuby(100);
    engine::Application::NotifyQuit();
    EXPECT_EQ(store->LoadInt("es_ruby", 0), 300);

    Restart();
    // The volume is read by LoadES3, which Restart does not call.
    save->LoadES3();
    EXPECT_FLOAT_EQ(save->audioValume, 0.25f);
}

TEST_F(SaveManagerTest, CastleSkillListsAndReset) {
    Load();
    // Filled with twos so that the arena tree would add up to 36 if it were counted by mistake.
    save->castleSkillTreeArena.assign(18, 2);
    EXPECT_EQ(save->GetCastleSkillLvList(3), &save->castleSkillTreeUndead);
    EXPECT_EQ(save->GetCastleSkillLvList(1), &save->castleSkillTreeOrc);
    // Only 0 to 3 name a castle. In the arena the number does not matter, so even 7 gives the
    // arena tree.
    EXPECT_EQ(save->GetCastleSkillLvList(4), nullptr);
    flow->isArenaMode = true;
    EXPECT_EQ(save->GetCastleSkillLvList(3), &save->castleSkillTreeArena);
    EXPECT_EQ(save->GetCastleSkillLvList(7), &save->castleSkillTreeArena);
    EXPECT_EQ(save->GetCastleUsedPoint(3), 0);  // never the arena tree
    flow->isArenaMode = false;

    // The first and the last node are used, so the sum 3 + 2 = 5 shows that the whole list is
    // counted.
    save->castleSkillTreeElf[0] = 3;
    save->castleSkillTreeElf[17] = 2;
    EXPECT_EQ(save->GetCastleUsedPoint(2), 5);
    EXPECT_EQ(save->GetCastleUsedPoint(9), 0);
    save->ResetCastle(2);
    // A reset castle has level 1, not the 0 of a new player, and the other castles keep their
    // levels.
    EXPECT_EQ(save->castleLv[2], 1);
    EXPECT_EQ(save->castleSkillTreeElf, std::vector<int>(18, 0));
    EXPECT_EQ(castleSkills[2]->castleSkillLv, &save->castleSkillTreeElf);  // cleared in place
    EXPECT_EQ(save->castleLv[0], 0);
}

TEST_F(SaveManagerTest, MissionsCountAndAskForTheReward) {
    Load();
    auto sheet = std::make_shared<Mission>();
    // One row per mission number, all alike, so that a mission's number can be used as its row
    // index.
    sheet->dataArray.resize(kMissionNumberCount, MissionData{"M", "Ruby", 5, "", 3});
    // Lowers the target of mission 8, BossClear, to 1. A single call then reaches it, pays 5 ruby
    // and sets the count back to 0, while two stage clears are counted without a reward.
    sheet->dataArray[8].value1 = 1;
    missions->mission = sheet;
    int ruby = save->severData.ruby;
    save->AddMission(MissionNumber::StageClear, 1);
    save->AddMission(MissionNumber::StageClear, 1);
    save->AddMission(MissionNumber::BossClear, 1);
    EXPECT_EQ(save->questList[1], 2);
    EXPECT_EQ(save->questList[8], 0) << "the boss mission reached its target and paid";
    EXPECT_EQ(save->severData.ruby, ruby + 5);
}

TEST_F(SaveManagerTest, TheRecordJsonHasEveryFieldInOrder) {
    Load();
    std::string json = engine::json::Write(save->severData);
    std::vector<std::string> names = TopLevelNames(json);
    // The total, the two ends and a few positions in between pin the order together, so an added
    // or moved field shows up here.
    ASSERT_EQ(names.size(), 67u) << json;
    const std::vector<std::string> first = {
        "rebirthCount", "beforeRebirthMaxStage", "beforeRebirthMaxLv", "isAlphaTesterReward",
        "dateTime",     "dateTimeString",        "curLoginID"};
    const std::vector<std::string> last = {"unitRocatelistArenaKey", "unitRocatelistArenaValue",
                                           "lastDailyRewardTime", "lastDailyRewardCount", "isReview"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), first);
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()), last);
    EXPECT_EQ(names[12], "winContiPoint");
    EXPECT_EQ(names[14], "isNameSet");
    EXPECT_EQ(names[36], "purchase_chest1");

    // Another client's copy reads back field by field.
    save->severData.userName = "Rival";
    save->severData.pvpRankPoint2 = 41;
    save->severData.lastDailyRewardTime = engine::DateTime(2026, 12, 24, 8, 0, 0);
    SaveManager::ServerSaveData copy;
    // Reads into a separate record, so a value in the copy can only have come from the JSON text.
    ASSERT_TRUE(engine::json::Read(engine::json::Write(save->severData), copy));
    EXPECT_EQ(copy.userName, "Rival");
    EXPECT_EQ(copy.pvpRankPoint2, 41);
    EXPECT_EQ(copy.curHeroStruct, R"({"target":[]})");
    EXPECT_EQ(engine::DateTime(copy.lastDailyRewardTime), engine::DateTime(2026, 12, 24, 8, 0, 0));
}

// Compares whole texts, because a renamed or reordered member would change what is stored and
// sent.
TEST_F(SaveManagerTest, SavedRecordsUseTheSharedMemberNames) {
    // The values are given in member order, and the -1 entries stand for empty weapon slots.
    HeroSaveStruct hero{"UNIT_Orc", 2, 7, 1, 3, 4, -1, -1, R"({"target":[1,0,0,0,0,0,0,2]})"};
    EXPECT_EQ(engine::json::Write(SaveManager::Serialization<HeroSaveStruct>({hero})),
              R"({"target":[{"unitKey":"UNIT_Orc","unitLv":2,"heroKeyNum":7,"heroEnhGrade":1,)"
              R"("remainGradePoint":3,"heroWeapon0":4,"heroWeapon1":-1,"heroWeapon2":-1,)"
              R"("stateList":"{\"target\":[1,0,0,0,0,0,0,2]}"}]})");
    ItemSaveStruct item{"ITEM40", 3, 5, 2, 1, 4, 7, 3, 2};
    EXPECT_EQ(engine::json::Write(SaveManager::Serialization<ItemSaveStruct>({item})),
              R"({"target":[{"itemKey":"ITEM40","itemNum":3,"lv":5,"enhType":2,"enhTypeL":1,"enhTypeS":4,)"
              R"("equipedHeroKey":7,"grade":3,"group":2}]})");
    EXPECT_EQ(engine::json::Write(SaveManager::keyValueForServer{"k", "v"}), R"({"key":"k","value":"v"})");
    // A whole float keeps its decimal part, so 2 is written as 2.0.
    EXPECT_EQ(engine::json::Write(SaveManager::Serialization<float>({0.5f, 2.0f})),
              R"({"target":[0.5,2.0]})");
}

TEST_F(SaveManagerTest, CheckOkTellsPresentTexts) {
    EXPECT_TRUE(SaveManager::CheckOk("x"));
    EXPECT_FALSE(SaveManager::CheckOk(""));
}

}  // namespace
