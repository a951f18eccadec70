// The town through the game's own screens: the home screen's town button, a building built from the
// build list paying its gold after a period, the towns and their times back after a restart; a squad
// dragged on the board keeping its new cell; the town's looks current in every frame it can be seen.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Localization.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/UnitSet.h"
#include "game/flow/PanelTown.h"
#include "game/flow/Town.h"
#include "game/flow/TownLook.h"
#include "game/flow/TownManager.h"
#include "game/flow/TownRecord.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::GameObject;

class TownPlayTest : public playtest::PlayFixture {
  protected:
    PanelTown* TownPanel() const { return dynamic_cast<PanelTown*>(Home()->panelBase[kPanelTown].get()); }
    Town* Shown() const { return TownManager::instance->CurrentTown(); }
    // The home screen's town button; the camera travels to the town and the view switches.
    void OpenTown() {
        ASSERT_TRUE(Tap(Child(HomePanel(), "TownBtn")));
        for (int i = 0; i < 240 && DragManager::isField; ++i) eng->Tick();
        ASSERT_FALSE(DragManager::isField) << "the camera shows the town";
        ASSERT_TRUE(TownPanel()->gameObject()->activeInHierarchy());
        EXPECT_FALSE(HomePanel()->activeSelf());
    }
    // Game seconds in frames of a third of a second (the longest a frame may advance).
    void RunGame(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 3.0) eng->Tick(1.0 / 3.0);
    }
    GameObject* Card(int slot) const {
        return TownPanel()->townGridPanel->transform()->GetChild(slot)->gameObject();
    }
    // The build list's entry of a kind, or none.
    GameObject* Entry(const std::string& key) const {
        engine::Transform* list = TownPanel()->buildPopPanel->transform();
        for (int i = 0; i < list->childCount(); ++i) {
            GameObject* e = list->GetChild(i)->gameObject();
            if (Child(e, "Name")->GetComponent<engine::Text>()->text ==
                engine::Localization::Get("Name" + key))
                return e;
        }
        return nullptr;
    }
};

TEST_F(TownPlayTest, ABuildingBuiltInTheTownPaysItsGoldAndComesBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(OpenTown());
    PanelTown* panel = TownPanel();
    // A new record: the hall's card and one free slot.
    ASSERT_EQ(panel->townGridPanel->transform()->childCount(), 2);
    ASSERT_TRUE(Tap(Card(1)));
    ASSERT_TRUE(panel->townPopup->activeSelf());
    GameObject* mine = Entry("GoldMine");
    ASSERT_NE(mine, nullptr);
    int scrolls = Record().remainScroll;
    ASSERT_TRUE(Tap(Child(mine, "BuildBtn")));
    EXPECT_EQ(Record().remainScroll, scrolls - 3);
    EXPECT_FALSE(panel->townPopup->activeSelf());
    EXPECT_EQ(panel->curSelectIdx, 1) << "the new building is selected";
    EXPECT_TRUE(panel->lvBtn->gameObject()->activeSelf());
    ASSERT_NE(Shown()->BuildingAt(1), nullptr);
    // The camera centres the slot.
    engine::Vec3 slot = Shown()->Slot(1)->transform()->position();
    engine::Vec3 focus = DragManager::instance->targetCamarePos;
    engine::Vec3 centre = focus + engine::Camera::main()->transform()->forward() *
                                      (focus.y / -engine::Camera::main()->transform()->forward().y);
    EXPECT_NEAR(centre.x, slot.x, 0.01f);
    EXPECT_NEAR(centre.z, slot.z, 0.01f);
    // A tap on the hall in the view selects its slot: the town screen leaves the view to the town.
    for (int i = 0; i < 120 && DragManager::instance->isViewTrans; ++i) eng->Tick();
    engine::Vec3 hall = engine::Camera::main()->WorldToScreenPoint(Shown()->Slot(0)->transform()->position() +
                                                                   engine::Vec3{0, 1, 0});
    ASSERT_FALSE(engine::EventSystem::current->RaycastTop({hall.x, hall.y}));
    engine::EventSystem::current->InjectPointerDown({hall.x, hall.y});
    eng->Tick();
    engine::EventSystem::current->InjectPointerUp({hall.x, hall.y});
    eng->Tick();
    EXPECT_EQ(panel->curSelectIdx, 0);
    // A period of 20 minutes later: 150 gold.
    int gold = Record().gold;
    RunGame(20 * 60 - 5);
    EXPECT_EQ(Record().gold, gold);
    RunGame(6);
    EXPECT_EQ(Record().gold, gold + 150);
    RunGame(30);
    float saved = SaveManager::instance->buildingTime[0][1];
    EXPECT_GT(saved, 30) << "the new period's time, 30 s and the end of the last one";
    EXPECT_LT(saved, 37);
    // The quit's save keeps the town; the next run places the building again and goes on from its time.
    Shutdown();
    ASSERT_NO_FATAL_FAILURE(Boot());
    EXPECT_EQ(SaveManager::instance->buildingIdx[0][1], 1);
    EXPECT_NEAR(SaveManager::instance->buildingTime[0][1], saved, 1);
    ASSERT_NE(Shown()->BuildingAt(1), nullptr);
    RunGame(10);
    EXPECT_NEAR(SaveManager::instance->buildingTime[0][1], saved + 10, 1.5f);
    // Back to the field through the town screen's button.
    ASSERT_NO_FATAL_FAILURE(OpenTown());
    ASSERT_NO_FATAL_FAILURE(BackFromTown());
}

TEST_F(TownPlayTest, PanningPastTheEdgeSwitchesTheScreens) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Run(30);
    ASSERT_TRUE(DragManager::isField);
    DragManager* drag = DragManager::instance;
    // A press on empty ground low on the screen and a long pull up it: the camera backs off the board
    // toward the town behind it.
    engine::Vec2 from{960, 200};
    ASSERT_FALSE(engine::EventSystem::current->RaycastTop(from)) << "no control there";
    engine::EventSystem::current->InjectPointerDown(from);
    eng->Tick();
    for (int i = 1; i <= 10; ++i) {
        engine::EventSystem::current->InjectPointerMove({960, 200 + 80.0f * static_cast<float>(i)});
        eng->Tick();
    }
    engine::EventSystem::current->InjectPointerUp({960, 1000});
    for (int i = 0; i < 240 && DragManager::isField; ++i) eng->Tick();
    EXPECT_FALSE(DragManager::isField);
    EXPECT_TRUE(TownPanel()->gameObject()->activeInHierarchy()) << "the town screen";
    EXPECT_EQ(drag->targetCamarePos, drag->townCameraPos);
}

TEST_F(TownPlayTest, ASquadDraggedOnTheBoardKeepsItsNewCellAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    Run(10);
    LegionManager* legion = LegionManager::instance;
    auto [key, root] = *legion->CurRocateHeroPlayer().begin();
    UnitSet* set = root->GetComponent<UnitSet>();
    // A free placeable field cell for it.
    GridSlot* to = nullptr;
    for (const auto& cell : GridIndexer::instance->canRocateGridListSlot) {
        if (cell && !cell->curUnit && cell->gridType == GRIDTYPE::PLAYER) to = cell.get();
    }
    ASSERT_NE(to, nullptr);
    engine::Camera* cam = engine::Camera::main();
    engine::Vec3 a = cam->WorldToScreenPoint(root->transform()->position() + engine::Vec3{0, 1, 0});
    engine::Vec3 b = cam->WorldToScreenPoint(to->transform()->position());
    engine::EventSystem::current->InjectPointerDown({a.x, a.y});
    eng->Tick();
    engine::EventSystem::current->InjectPointerMove({b.x, b.y});
    eng->Tick();
    engine::EventSystem::current->InjectPointerUp({b.x, b.y});
    eng->Tick();
    ASSERT_EQ(set->centerGrid.get(), to);
    int cell = to->idx;
    Shutdown();
    ASSERT_NO_FATAL_FAILURE(Boot());
    const engine::Ref<GameObject>* again = LegionManager::instance->CurRocateHeroPlayer().Find(key);
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->GetComponent<UnitSet>()->centerGrid->idx, cell);
}

// The looks pause while the town is out of the camera's view; a grade raised meanwhile shows in the
// first frame the town can be seen, and in every one after.
TEST_F(TownPlayTest, TheTownsLooksAreCurrentInEveryFrameItCanBeSeen) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Run(30);
    Town* town = Shown();
    TownBuilding* hall = town->BuildingAt(0);
    ASSERT_NE(hall, nullptr);
    auto* look = hall->GetComponent<TownBuildingLook>();
    ASSERT_TRUE(look && look->grade);
    engine::Camera* camera = DragManager::instance->mainCamera.get();
    ASSERT_NE(camera, nullptr);
    // The town's box without the margin: where it really can be seen.
    auto seen = [&] {
        const engine::Transform* t = town->transform();
        return TownSight::MayShow(*camera, t->TransformPoint(town->sightCentre), town->sightHalfExtents);
    };
    ASSERT_FALSE(seen()) << "the home screen shows the field";
    ASSERT_FALSE(TownSight::Shown());
    TownRecord::InfoSlot(town->curTownIdx, 0)->grade = 4;
    Run(5);
    EXPECT_NE(look->grade->glyph, "4") << "paused out of view";
    ASSERT_TRUE(Tap(Child(HomePanel(), "TownBtn")));
    int framesSeen = 0;
    for (int i = 0; i < 240; ++i) {
        eng->Tick();
        if (!seen()) continue;
        ++framesSeen;
        EXPECT_EQ(look->grade->glyph, "4") << "frame " << i;
    }
    EXPECT_GT(framesSeen, 0);
    EXPECT_FALSE(DragManager::isField);
}

}  // namespace
