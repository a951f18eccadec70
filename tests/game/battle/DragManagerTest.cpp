// The field's touch controller driven by pointer events through the EventSystem: camera easing and
// pan limits, the view switch band, the cell rules of a drop, taps, building presses, battles and
// focus changes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/DragManager.h"
#include "game/data/LegionFixture.h"
#include "game/flow/PanelTown.h"
#include "game/flow/TownBuilding.h"
#include "game/ui/PanelSelect.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Each test runs against a scene wired by hand here: event system, camera, panels and one squad
// standing on the first placeable field cell. Pointer events are injected, Step() runs the frame
// that handles them, and the controller's public fields are then read back. Some tests skip the
// events and call ChangeView, CheckGrid or CheckBuilding directly after setting the state these
// work on.
class DragManagerTest : public legiontest::LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        // Input and Application state is static and outlives a test, so it is reset both here and
        // in TearDown.
        engine::Input::Reset();
        engine::Application::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<engine::Camera>();
        Vec3 eye{0, 14, 22};
        camObj->transform()->SetPosition(eye);
        camObj->transform()->SetRotation(engine::Quat::LookRotation(Vec3{0, 0, 5} - eye));
        GameObject* selectObj = GameObject::Create("PanelSelect");
        // The object is inactive while the component is added, so panelTrans is already set when
        // the panel first becomes active.
        selectObj->SetActive(false);
        select = selectObj->AddComponent<PanelSelect>();
        select->panelTrans = GameObject::Create("Shown");
        selectObj->SetActive(true);
        GameObject* townObj = GameObject::Create("PanelTown");
        // Left inactive, so that the building test can see a press open it.
        townObj->SetActive(false);
        panelTown = townObj->AddComponent<PanelTown>();
        drag = GameObject::Create("DragManager")->AddComponent<DragManager>();
        drag->mainCamera = cam;
        drag->panelTown = panelTown;
        drag->townCameraPos = {0, 14, 90};
        // The pan limits are offsets from the field view's camera position, not world coordinates.
        // With the camera at z = 22 the target can run from 18 to 92, which takes it past the view
        // switch at edgeView + 3 = 53.
        drag->minX = -5;
        drag->maxX = 5;
        drag->minZ = -4;
        drag->maxZ = 70;
        drag->edgeView = 50;
        drag->dragSpeed = 20;
        // The player's cells, as the board builder owns them.
        for (GameObject* side : {playerHead, castle}) {
            for (GridSlot* c : side->GetComponentsInChildren<GridSlot>()) c->gridType = GRIDTYPE::PLAYER;
        }
        for (GridSlot* c : castle->GetComponentsInChildren<GridSlot>()) c->isCastle = true;
        Step();  // the controller takes the camera's place as the field view
        // A static that ChangeView flips, so a value left by an earlier test must be overwritten.
        DragManager::isField = true;
        hero = legion->AddUnit("Knight");
        // GenerateUnit takes the cell's index, not its place in the list; the squad is then looked
        // up by the hero id that AddUnit returned.
        legion->GenerateUnit(hero, board->canRocateGridListSlot[0]->idx);
        squad = legion->CurRocateHeroPlayer().Find(hero)->get();
        Step();
    }
    void TearDown() override {
        engine::Application::Reset();
        engine::Input::Reset();
        LegionTest::TearDown();
    }

    // Projects through the camera as it stands now, so a point computed before the camera moves no
    // longer matches the same world position afterwards.
    Vec2 ScreenOf(Vec3 world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    UnitSet* Set() const { return squad->GetComponent<UnitSet>(); }
    // A press at `from`, a hold over `to` for a few frames, a release there.
    void DragTo(Vec2 from, Vec2 to) {
        // Every injected event gets its own step, so press, move and release are handled in
        // separate frames.
        events->InjectPointerDown(from);
        Step();
        events->InjectPointerMove(to);
        Step();
        Step();
        events->InjectPointerUp(to);
        Step();
    }

    engine::EventSystem* events = nullptr;
    engine::Camera* cam = nullptr;
    PanelSelect* select = nullptr;
    PanelTown* panelTown = nullptr;
    DragManager* drag = nullptr;
    int hero = -1;
    GameObject* squad = nullptr;
};

TEST_F(DragManagerTest, TheCameraCoversItsShareOfTheWayEachFrame) {
    struct Case {
        double frame;
        float share;
    };
    // The expected share is the frame time times 7, capped at 1: 0.02 s gives 0.14, so 1.4 of the
    // 10 units; 1/7 s gives exactly 1; 0.25 s would give 1.75 and must stop at the target instead
    // of overshooting.
    for (Case c : {Case{0.02, 0.14f}, Case{1.0 / 7.0, 1.0f}, Case{0.25, 1.0f}}) {
        SCOPED_TRACE(c.frame);
        Vec3 from = cam->transform()->position();
        // Ten units further is z = 32, well short of the switch at 53, so the view stays on the
        // field.
        drag->targetCamarePos = from + Vec3{0, 0, 10};
        drag->isViewTrans = false;
        Step(c.frame);
        EXPECT_NEAR(cam->transform()->position().z, from.z + 10 * c.share, 1e-3f);
        // Sends the camera home and lets 60 frames settle it, so each case starts from nearly the
        // same place.
        drag->targetCamarePos = drag->oriCameraPos;
        for (int i = 0; i < 60; ++i) Step();
    }
}

TEST_F(DragManagerTest, APanStopsAtItsLimits) {
    // From empty ground above the board, far to the left and far down: x and z reach their limits.
    Vec2 ground = ScreenOf({0, 0, -12});
    events->InjectPointerDown(ground);
    Step();
    EXPECT_TRUE(drag->cameraDragging);
    // 1800 pixels ask for far more than the 5 units allowed, so the target is clamped. The checks
    // read the target rather than the camera, which only eases towards it.
    events->InjectPointerMove({ground.x - 1800, ground.y});
    Step();
    EXPECT_FLOAT_EQ(drag->targetCamarePos.x, drag->oriCameraPos.x + drag->maxX);
    events->InjectPointerMove({ground.x + 1800, ground.y});
    Step();
    EXPECT_FLOAT_EQ(drag->targetCamarePos.x, drag->oriCameraPos.x + drag->minX);
    // Moves are absolute screen points, so this one is straight below the press. The z limit is 22
    // - 4 = 18, and the height must stay that of the field view.
    events->InjectPointerMove({ground.x, ground.y - 2000});
    Step();
    EXPECT_FLOAT_EQ(drag->targetCamarePos.z, drag->oriCameraPos.z + drag->minZ);
    EXPECT_FLOAT_EQ(drag->targetCamarePos.y, drag->oriCameraPos.y);
    events->InjectPointerUp({ground.x, ground.y - 2000});
    Step();
    EXPECT_FALSE(drag->cameraDragging);
}

TEST_F(DragManagerTest, TheViewSwitchesOnlyThreePastTheEdge) {
    struct Case {
        bool field;
        float z;
        bool switches;
    };
    const float e = drag->edgeView;
    // With the edge at 50, the field view switches from z = 53 on, with 53 itself included, while
    // the town view switches only below 47, with 47 itself excluded. Between the two the current
    // view is kept, so a camera resting near the edge does not flip back and forth.
    for (Case c : {Case{true, e + 3, true}, Case{true, e + 2.99f, false}, Case{false, e - 3, false},
                   Case{false, e - 3.01f, true}, Case{false, e, false}, Case{true, e, false}}) {
        // Adding 1000 marks the field cases in a failure message: 1053 is the field at z = 53,
        // while 47 is the town at z = 47.
        SCOPED_TRACE(c.z + (c.field ? 1000 : 0));
        DragManager::isField = c.field;
        // The target is set and ChangeView called without a step, so neither easing nor panning
        // alters the value under test.
        drag->targetCamarePos = {0, 14, c.z};
        EXPECT_EQ(drag->ChangeView(), c.switches);
        if (c.switches) {
            EXPECT_EQ(DragManager::isField, !c.field);
            // A switch also replaces the target with the camera place of the other view, so the
            // tested z does not survive it.
            EXPECT_EQ(drag->targetCamarePos, c.field ? drag->townCameraPos : drag->oriCameraPos);
            EXPECT_TRUE(drag->isViewTrans);
        }
    }
    // Outside the menu the view never switches.
    flow->gameState = ZRGameManager::GAME_STATE_PLAY;
    DragManager::isField = true;
    // z = 60 would switch the view in the menu, so the refusal comes from the game state.
    drag->targetCamarePos = {0, 14, e + 10};
    EXPECT_FALSE(drag->ChangeView());
}

TEST_F(DragManagerTest, ADropIsAcceptedOnFreePlaceableCellsOfTheSquadsKind) {
    struct Case {
        const char* what;
        SLOTTYPE type;
        GridSlot* cell;
        bool accepted;
    };
    GridSlot* centre = Set()->centerGrid.get();
    GridSlot* field = board->canRocateGridListSlot[1].get();
    GridSlot* castleCell = board->canRocateGridListCastle[0].get();
    // Another squad on a castle cell.
    GridSlot* taken = board->canRocateGridListCastle[1].get();
    // The second hero goes to cell 1001, the second placeable castle cell; the assertion below
    // confirms that it stands there before the table relies on it.
    int other = legion->AddUnit("Archer");
    legion->GenerateUnit(other, 1001);
    Step();
    ASSERT_TRUE(taken->curUnit);
    // Melee and air squads may drop on field cells only, a squad of kind ALL on castle cells as
    // well. An occupied cell is refused, except for the squad's own centre.
    const Case cases[] = {
        {"melee, free field cell", SLOTTYPE::MELEE, field, true},
        {"air, free field cell", SLOTTYPE::AIR, field, true},
        {"all, free field cell", SLOTTYPE::ALL, field, true},
        {"melee, free castle cell", SLOTTYPE::MELEE, castleCell, false},
        {"air, free castle cell", SLOTTYPE::AIR, castleCell, false},
        {"all, free castle cell", SLOTTYPE::ALL, castleCell, true},
        {"all, occupied castle cell", SLOTTYPE::ALL, taken, false},
        {"melee, own centre", SLOTTYPE::MELEE, centre, true},
        {"all, own centre", SLOTTYPE::ALL, centre, true},
    };
    // CheckGrid is called without a press, so the dragged squad is set by hand. It is what tells
    // the squad's own centre from a cell held by another.
    drag->target = squad;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // CheckGrid takes the cell from the current pointer position, so no event is needed.
        engine::Input::SetPointerPosition(ScreenOf(c.cell->transform()->position()));
        GameObject* got = drag->CheckGrid(c.type);
        EXPECT_EQ(got, c.accepted ? c.cell->gameObject() : nullptr);
    }
    drag->target = nullptr;
}

TEST_F(DragManagerTest, ASquadDraggedToAFreeCellMovesThereAndItsFormationFollows) {
    GridSlot* from = Set()->centerGrid.get();
    GridSlot* to = board->canRocateGridListSlot[1].get();
    // One unit above the squad's origin, to aim at its body rather than at the ground beneath it.
    Vec2 press = ScreenOf(squad->transform()->position() + Vec3{0, 1, 0});
    events->InjectPointerDown(press);
    Step();
    EXPECT_TRUE(drag->_mouseState);
    ASSERT_NE(drag->tempObj.get(), nullptr);
    // The ghost is an object of its own, marked isPrev; the real squad is only hidden and keeps
    // its cell until the drop.
    EXPECT_TRUE(drag->tempObj->GetComponent<UnitSet>()->isPrev);
    EXPECT_FALSE(squad->activeSelf()) << "the squad hides while its ghost moves";
    events->InjectPointerMove(ScreenOf(to->transform()->position()));
    Step();
    EXPECT_EQ(drag->lastGrid.get(), to->gameObject());
    // The ghost snaps to the hovered cell plus the drag offset instead of following the pointer
    // freely.
    EXPECT_NEAR(drag->tempObj->transform()->position().x, to->pos.x + drag->offset.x, 1e-4f);
    events->InjectPointerUp(ScreenOf(to->transform()->position()));
    Step();
    EXPECT_FALSE(drag->_mouseState);
    EXPECT_EQ(drag->tempObj.get(), nullptr);
    EXPECT_TRUE(squad->activeSelf());
    EXPECT_EQ(Set()->centerGrid.get(), to);
    // The saved formation maps cell index to hero id. A move must remove the old key as well as
    // add the new one, or the hero would be stored on two cells.
    SaveManager::RocateMap& formation = save->GetCurRocateIdx();
    EXPECT_EQ(formation.Find(from->idx), nullptr);
    ASSERT_NE(formation.Find(to->idx), nullptr);
    EXPECT_EQ(*formation.Find(to->idx), hero);
    EXPECT_FALSE(select->IsShown()) << "moved elsewhere with the panel closed: it stays closed";
}

TEST_F(DragManagerTest, ATapOpensTheSelectionPanelOverTheSquadsCell) {
    Vec2 press = ScreenOf(squad->transform()->position() + Vec3{0, 1, 0});
    events->InjectPointerDown(press);
    Step();
    // Released where it was pressed, with no move between, the press counts as a tap and not as a
    // drop.
    events->InjectPointerUp(press);
    Step();
    EXPECT_TRUE(select->IsShown());
    EXPECT_EQ(select->curHero.get(), Set());
    EXPECT_EQ(select->root.get(), Set()->centerGrid->transform());
    EXPECT_FALSE(drag->_mouseState);
    EXPECT_EQ(drag->tempObj.get(), nullptr);
    // A drop back on its own cell with the panel open rebuilds it there and keeps the panel.
    GridSlot* centre = Set()->centerGrid.get();
    DragTo(press, ScreenOf(centre->transform()->position()));
    EXPECT_EQ(Set()->centerGrid.get(), centre);
    EXPECT_TRUE(select->IsShown());
}

TEST_F(DragManagerTest, APressOnABuildingSelectsItsSlotAndNothingElse) {
    // A building standing between the camera and the squad.
    GameObject* b = GameObject::Create("Building");
    b->layer = engine::layers::kBuilding;
    // Four units in front of the eye and one lower, so the building is much nearer to the camera
    // than anything on the board.
    b->transform()->SetPosition(cam->transform()->position() + cam->transform()->forward() * 4 -
                                Vec3{0, 1, 0});
    auto* building = b->AddComponent<TownBuilding>();
    building->curGridIdx = 3;
    // The collider gives the pointer ray something to hit.
    b->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    Vec2 press = ScreenOf(b->transform()->position());
    events->InjectPointerDown(press);
    Step();
    EXPECT_TRUE(panelTown->gameObject()->activeSelf());
    EXPECT_EQ(panelTown->curSelectIdx, 3);
    // The building takes the press for itself: neither a camera pan nor a squad drag may start
    // from it.
    EXPECT_FALSE(drag->cameraDragging);
    EXPECT_FALSE(drag->_mouseState);
    events->InjectPointerUp(press);
    Step();
    // During a battle a building is not tapped.
    panelTown->curSelectIdx = -1;
    // The pointer was last released over the building, so the null result comes from the game
    // state and not from a miss.
    flow->gameState = ZRGameManager::GAME_STATE_PLAY;
    EXPECT_EQ(drag->CheckBuilding(), nullptr);
}

TEST_F(DragManagerTest, NoSquadIsPickedUpDuringABattle) {
    // The panel is opened directly, before the battle starts, to show that a press still closes it
    // when no squad can be picked up.
    select->Open(Set()->centerGrid->transform(), Set());
    flow->gameState = ZRGameManager::GAME_STATE_PLAY;
    GridSlot* centre = Set()->centerGrid.get();
    // In the menu this same drag would move the squad to the free cell.
    DragTo(ScreenOf(squad->transform()->position() + Vec3{0, 1, 0}),
           ScreenOf(board->canRocateGridListSlot[1]->transform()->position()));
    EXPECT_EQ(Set()->centerGrid.get(), centre);
    EXPECT_TRUE(squad->activeSelf());
    EXPECT_EQ(drag->tempObj.get(), nullptr);
    EXPECT_FALSE(select->IsShown()) << "the press closed the panel";
}

TEST_F(DragManagerTest, AFocusChangeOrALostSquadCancelsTheDrag) {
    GridSlot* centre = Set()->centerGrid.get();
    Vec2 press = ScreenOf(squad->transform()->position() + Vec3{0, 1, 0});
    events->InjectPointerDown(press);
    Step();
    // The pointer is over another free cell when focus goes. A cancel that acted like a drop would
    // move the squad there, which the centre check below would catch.
    events->InjectPointerMove(ScreenOf(board->canRocateGridListSlot[1]->transform()->position()));
    Step();
    ASSERT_TRUE(drag->_mouseState);
    // The cancel happens inside the notification; the checks follow without a step.
    engine::Application::NotifyFocus(false);
    EXPECT_FALSE(drag->_mouseState);
    EXPECT_EQ(drag->tempObj.get(), nullptr);
    EXPECT_TRUE(squad->activeSelf());
    EXPECT_EQ(Set()->centerGrid.get(), centre) << "the squad stays where it was";
    // Ends the press that the cancel left open in the event system, so that the next press starts
    // afresh.
    events->InjectPointerUp(press);
    Step();
    engine::Application::NotifyFocus(true);
    // A squad destroyed while it is dragged (the roster took it off): the ghost goes too.
    events->InjectPointerDown(press);
    Step();
    ASSERT_TRUE(drag->_mouseState);
    // A second reference to the ghost. The controller clearing tempObj would only show that it
    // forgot the object; this one reads null only once the object is destroyed.
    engine::Ref<GameObject> ghost = drag->tempObj;
    // The squad is gone after this, and `squad` is a raw pointer, so it must not be used below.
    legion->RemoveCurRocateHero(hero);
    Step();
    EXPECT_FALSE(drag->_mouseState);
    EXPECT_EQ(drag->tempObj.get(), nullptr);
    EXPECT_EQ(ghost.get(), nullptr) << "the ghost is destroyed";
}

}  // namespace
