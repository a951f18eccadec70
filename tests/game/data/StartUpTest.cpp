// Data start-up: the sheet set-up order, the record source, the after-load refresh and the first-start
// popups.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SaveStore.h"
#include "game/data/GoogleDataManager.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/Town.h"
#include "game/flow/TownManager.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/NamePopup.h"
#include "game/ui/TownSelectPopup.h"

using namespace legion;

namespace flowtest {
namespace {

namespace fs = std::filesystem;

// Counts the cloud reads the start-up asks for; their answers are the test's to give.
class StartUpCloud : public PlayFabSaveData {
  public:
    // Points at the fixture's counter, which the test owns; while it is null a read goes
    // uncounted.
    int* reads = nullptr;
    // Does not call the base read, so no answer arrives by itself and a load that took the cloud
    // road stays open until the test calls AfterLoad.
    void GetUserDataAll() override {
        if (reads) ++*reads;
    }
};

// Gives a SaveManager what start-up touches: a real store on disk, small sheets, one town and the
// popups, which start hidden so that a shown popup can only come from the code under test.
class StartUpTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The process id separates parallel runs and the serial number separates tests within one
        // process, so no test opens a save.db left by another.
        dir = fs::temp_directory_path() /
              ("legion-startup-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(dir);
        store = std::make_shared<engine::SaveStore>();
        ASSERT_TRUE(store->Open((dir / "save.db").string()));

        CASTLE table;
        for (const char* key : {"CastleHuman", "CastleOrc", "CastleElf", "CastleUndead"}) {
            CASTLEData row;
            row.key = key;
            table.dataArray.push_back(row);
        }
        castles->castleData = std::make_shared<CASTLE>(table);

        google = GameObject::Create("Sheets")->AddComponent<GoogleDataManager>();
        google->unitData = std::make_shared<UNIT>(sheet);
        // One town of two slots and the one Building row, to see the town manager's two steps.
        townManager = GameObject::Create("TownManager")->AddComponent<TownManager>();
        Building buildings;
        buildings.dataArray.push_back(
            BuildingData{"TownHall0", 0, 0, 1, "Town Hall", "", 60, 30, 30, 10, 0, 600});
        townManager->buildingData = std::make_shared<Building>(buildings);
        GameObject* townObj = GameObject::Create("Town0");
        auto* townComp = townObj->AddComponent<Town>();
        for (int i = 0; i < 2; ++i)
            townComp->townGrid.emplace_back(
                GameObject::Create("Slot", townObj->transform())->AddComponent<TownGrid>());
        // Starts at a wrong value on purpose: TownInitialised expects 1, this slot's position in
        // townGrid, so it cannot pass before the set-up has numbered the slots.
        townComp->townGrid[1]->gridIdx = -1;
        townManager->townList.emplace_back(townObj);

        name = Hidden("NamePopup")->AddComponent<NamePopup>();
        town = Hidden("TownSelectPopup")->AddComponent<TownSelectPopup>();
        heroes = Hidden("HeroSelectPopup")->AddComponent<HeroSelectPopup>();
        start = GameObject::Create("StartMode")->AddComponent<StartModeManager>();
        start->townSelectPopup = town->gameObject();
        start->heroSelectPopup = heroes->gameObject();
        loading = Hidden("PopupLoading");
        // Comes last because Wire copies the pointers created above; called earlier it would hand
        // the manager null popups.
        Wire(save);
    }

    void TearDown() override {
        FlowTest::TearDown();
        // The error-code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Deactivates the object before the caller adds a component, so the component wakes only once
    // the object is activated. The wake-up test depends on this to wire its SaveManager first.
    static GameObject* Hidden(const char* n) {
        GameObject* g = GameObject::Create(n);
        g->SetActive(false);
        return g;
    }

    // Takes the manager as a parameter because the wake-up test connects a second SaveManager to
    // the same store, sheets and popups.
    void Wire(SaveManager* sm) {
        sm->store = store;
        sm->deviceUniqueIdentifier = "device-0123456789";
        sm->googleDataManager = google;
        sm->namePopup = name;
        sm->startModeManager = start;
        sm->popupLoading = loading;
    }

    bool Shown(engine::Component* c) const { return c->gameObject()->activeSelf(); }
    // The sheet set-up keyed the Building rows and numbered the town's slots.
    bool TownInitialised() const {
        Town* t = townManager->GetTown(0);
        // Checks both steps of the town set-up: one keyed Building row, and slot 1 renumbered from
        // -1 to 1.
        return townManager->buildingDic.Count() == 1 && t && t->townGrid[1]->gridIdx == 1;
    }
    // The after-load refresh showed the record's town.
    bool TownShown() const { return townManager->curActiveTown.get() == townManager->townList[0].get(); }

    // Shared by the tests of the process, unlike the other members, which are fresh for each test.
    static inline int serial = 0;
    fs::path dir;
    std::shared_ptr<engine::SaveStore> store;
    GoogleDataManager* google = nullptr;
    NamePopup* name = nullptr;
    TownSelectPopup* town = nullptr;
    HeroSelectPopup* heroes = nullptr;
    StartModeManager* start = nullptr;
    GameObject* loading = nullptr;
    TownManager* townManager = nullptr;
    int cloudReads = 0;
};

TEST_F(StartUpTest, FirstStartTakesTheLocalRoadInItsOrder) {
    save->RunStartUp();
    EXPECT_TRUE(TownInitialised());
    EXPECT_TRUE(TownShown());
    EXPECT_FALSE(save->isLoading);
    EXPECT_FALSE(loading->activeSelf());
    // The new record's defaults.
    EXPECT_EQ(save->severData.gold, 1500);
    // The default name is the first 13 characters of the device identifier set in Wire: "device-"
    // gives 7 and "012345" the other 6.
    EXPECT_EQ(save->severData.userName, "device-012345");
    // A new player: the name popup and the castle choice.
    EXPECT_TRUE(Shown(name));
    // A record with neither castle nor heroes asks for the castle only; the hero picks stay closed
    // until a castle exists.
    EXPECT_TRUE(Shown(town));
    EXPECT_FALSE(Shown(heroes));
    EXPECT_EQ(cloudReads, 0);
}

TEST_F(StartUpTest, FirstStartPopupsByRecord) {
    const std::string hero =
        R"({"target":[{"unitKey":"Knight","unitLv":1,"heroKeyNum":0,"heroEnhGrade":1,"remainGradePoint":0,)"
        R"("heroWeapon0":-1,"heroWeapon1":-1,"heroWeapon2":-1,"stateList":""}]})";
    // The first three flags describe the stored record, the last three the popups expected from
    // it. A missing name opens the name popup whatever else is stored, a missing castle opens the
    // castle choice, and missing heroes open the hero picks only when there is a castle.
    const struct {
        const char* name;
        bool named, castle, heroes;
        bool namePopup, castleChoice, heroPicks;
    } cases[] = {
        {"castle, no heroes", true, true, false, false, false, true},
        {"castle, no heroes, no name", false, true, false, true, false, true},
        {"castle and heroes", true, true, true, false, false, false},
        {"heroes, no castle", true, false, true, false, true, false},
    };
    for (const auto& c : cases) {
        // The flag under this key decides the name popup here: false counts as a player without a
        // name.
        store->SaveBool("es_isRanked", c.named);
        // One non-zero level, here 2 at index 1, is enough to count as owning a castle; a list of
        // zeros means none has been chosen.
        store->SaveString("esJsonList_castleLvArena", c.castle ? R"({"target":[0,2,0,0,0,0,0,0,0,0]})"
                                                               : R"({"target":[0,0,0,0,0,0,0,0,0,0]})");
        store->SaveString(SaveManager::kKeyHeroSaveList, c.heroes ? hero : R"({"target":[]})");
        // The cases share the popups, so they are hidden before each load. Otherwise the name
        // popup opened by the second case would still be showing in the third, which expects it
        // closed.
        for (engine::Component* p :
             {static_cast<engine::Component*>(name), static_cast<engine::Component*>(town),
              static_cast<engine::Component*>(heroes)})
            p->gameObject()->SetActive(false);
        save->LoadData();
        EXPECT_EQ(Shown(name), c.namePopup) << c.name;
        EXPECT_EQ(Shown(town), c.castleChoice) << c.name;
        EXPECT_EQ(Shown(heroes), c.heroPicks) << c.name;
    }
}

TEST_F(StartUpTest, KnownCloudRecordWaitsForTheCloudAnswer) {
    auto* cloud = GameObject::Create("Cloud")->AddComponent<StartUpCloud>();
    cloud->reads = &cloudReads;
    cloud->isServer = cloud->isLogin = true;
    // The answer is text, not a bool. Only with "false", together with the server and login flags,
    // does this suite expect the load to wait for the cloud.
    cloud->isFirstOpen = "false";
    save->RunStartUp();
    EXPECT_EQ(cloudReads, 1);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(save->isLoading);
    EXPECT_FALSE(Shown(name));  // the after-load refresh waits
    // The sheet set-up does not depend on the record, so it is finished while the cloud answer is
    // still outstanding.
    EXPECT_TRUE(TownInitialised());
    EXPECT_FALSE(TownShown()) << "the cloud road refreshes once the cloud answers";
    save->LoadData();  // a second load while one runs does nothing
    EXPECT_EQ(cloudReads, 1);
    // The answer merges and refreshes.
    save->AfterLoad();
    EXPECT_FALSE(save->isLoading);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(Shown(name));
}

TEST_F(StartUpTest, UnansweredOrUnknownFirstOpenTakesTheLocalRoad) {
    auto* cloud = GameObject::Create("Cloud")->AddComponent<StartUpCloud>();
    cloud->reads = &cloudReads;
    cloud->isServer = cloud->isLogin = true;
    // The empty optional stands for a first-open question that has no answer yet. It must lead to
    // the local record just as "true" does, not to a wait.
    for (std::optional<std::string> answer :
         {std::optional<std::string>(), std::optional<std::string>("true")}) {
        cloud->isFirstOpen = answer;
        // Cleared on each pass so that TownShown proves the refresh of this load and not the one
        // before it.
        townManager->curActiveTown = nullptr;
        save->LoadData();
        EXPECT_EQ(cloudReads, 0);
        EXPECT_FALSE(save->isLoading);
        EXPECT_TRUE(TownShown());
    }
}

TEST_F(StartUpTest, WakeUpRunsTheStartUpAndTheFirstArmyFollows) {
    GameObject* holder = Hidden("SaveManager2");
    auto* late = holder->AddComponent<SaveManager>();
    Wire(late);
    // Activation is what starts the load, so the wiring above has to be complete by now.
    holder->SetActive(true);  // woken last, as the scene does
    // The manager that woke last has taken over the shared instance from the fixture's own.
    EXPECT_EQ(SaveManager::instance, late);
    EXPECT_TRUE(TownInitialised());
    EXPECT_TRUE(TownShown());
    // The sheet holder's first activation builds the current stage's army one physics step later.
    Frames(3);
    EXPECT_EQ(spawn->builtSingleStage, 0);
}

}  // namespace
}  // namespace flowtest
