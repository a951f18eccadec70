// DragManager: the per-frame camera and pointer steps, the view switch, the pointer tests and the drag.
#include "game/battle/DragManager.h"

#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"
#include "game/flow/PanelTown.h"
#include "game/flow/TownBuilding.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelSelect.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;

// Turns pointer input into camera motion and squad placement. Update eases the camera toward
// targetCamarePos, which view changes and pans write, and then passes the button to Press, Hold
// and Release. _mouseState marks a squad drag across frames: Press sets it with target and the
// ghost, Hold records the cell in lastGrid, and Release, ReleaseOverUi or CancelDrag ends it.
// cameraDragging marks a pan instead, so one press leads to a drag or a pan, not both.
DragManager::DragManager(const DragManager& o) = default;

namespace {

// Null when the current controller is not a CtrHome, so callers test the result.
CtrHome* Lobby() {
    return dynamic_cast<CtrHome*>(CtrBase::instance.get());
}

void Highlight(bool on, SLOTTYPE type) {
    if (LegionManager* legion = LegionManager::instance) legion->ActiveGridSlotRender(on, type);
}

void CloseSelect() {
    if (PanelSelect* select = PanelSelect::instance) select->Close();
}

}  // namespace

void DragManager::Awake() {
    instance = this;
    pointerID = 0;
    // Static, so it outlives this object and has to be reset for each scene.
    isField = false;
    engine::Application::AddFocusListener([this](bool focused) { OnFocusChanged(focused); }, this);
}

void DragManager::Start() {
    if (engine::Camera* cam = Cam()) {
        // The starting position serves both as the field view and as the centre of the pan limits,
        // so it must be stored before either is used.
        oriCameraPos = cam->transform()->position();
        // Without this the first Update would pull the camera toward the zero vector.
        targetCamarePos = oriCameraPos;
    }
    isDragModeOn = true;
    isViewTrans = false;
}

engine::Camera* DragManager::Cam() const {
    return mainCamera.get();
}

// A scene without a flow manager counts as the menu, so squads can be moved and the view can
// switch there.
bool DragManager::InMenu() const {
    ZRGameManager* flow = ZRGameManager::instance;
    return !flow || flow->gameState == ZRGameManager::GAME_STATE_MENU;
}

// The limits are offsets: with a start x of 10, minX -5 and maxX 5, x stays within 5 to 15. The
// height passes through unchanged.
Vec3 DragManager::ClampToLimits(Vec3 pos) const {
    return {engine::mathf::Clamp(pos.x, oriCameraPos.x + minX, oriCameraPos.x + maxX), pos.y,
            engine::mathf::Clamp(pos.z, oriCameraPos.z + minZ, oriCameraPos.z + maxZ)};
}

// Only sets the goal; Update does the moving. Ending the pan here keeps Hold from overwriting the
// new target once input resumes.
void DragManager::StartViewChange(Vec3 to) {
    targetCamarePos = to;
    cameraDragging = false;
    cameraMoveStart = false;
    isViewTrans = true;
    isDragModeOn = true;
}

void DragManager::SetFocus(Vec3 pos) {
    StartViewChange(ClampToLimits(pos));
}

// Leaves isField alone. Once the camera has arrived, ChangeView compares the new target with the
// edge and flips the flag and the lobby if it lies far enough past it.
void DragManager::SetTownView() {
    StartViewChange(townCameraPos);
}

void DragManager::SetFieldView() {
    StartViewChange(oriCameraPos);
}

void DragManager::Update() {
    engine::Camera* cam = Cam();
    if (!cam) return;
    // 1. The camera eases toward its target by the frame time.
    engine::Transform* t = cam->transform();
    Vec3 at = t->position();
    // At 0.02 s per frame the camera covers 7 * 0.02 = 14% of the remaining way. The clamp makes a
    // frame longer than 1/7 s land on the target instead of overshooting.
    t->SetPosition(at + (targetCamarePos - at) * engine::mathf::Clamp01(kEase * engine::Time::deltaTime()));
    // A squad destroyed while it was dragged (a battle start, a removal) ends the drag.
    if (_mouseState && !target) CancelDrag();
    // 2. A view change holds the input until the camera is there.
    if (isViewTrans) {
        // Only z is compared. The frame ends even on arrival, so input resumes with the next one.
        if (std::fabs(t->position().z - targetCamarePos.z) < kArrived) isViewTrans = false;
        return;
    }
    // 3.
    if (ChangeView() || !isDragModeOn) return;
    // 4. The board takes the pointer where no interface lies over it, and keeps it during a pan. What
    // lies under the pointer (a walk of the whole interface) only matters while the button is in use.
    if (!engine::Input::GetMouseButtonDown(0) && !engine::Input::GetMouseButtonUp(0) &&
        !engine::Input::GetMouseButton(0))
        return;
    engine::EventSystem* events = engine::EventSystem::current.get();
    bool overUi = events && events->IsPointerOverGameObject();
    if (!overUi || cameraDragging) {
        // Press comes before Release and Release before Hold, so a press and release within one
        // frame end as a tap and Hold then finds nothing to move.
        if (engine::Input::GetMouseButtonDown(0) && Press()) return;
        if (engine::Input::GetMouseButtonUp(0)) Release();
        if (engine::Input::GetMouseButton(0)) Hold();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        ReleaseOverUi();
    }
}

// The two thresholds leave a dead band that stops flicker at the edge. With edgeView 20 the field
// turns to town at a target z of 23 or more, and the town to field below 17. The target is tested,
// not the camera, so a pan switches as soon as its goal crosses. The scene must keep
// townCameraPos.z at or above the lower threshold and oriCameraPos.z below the upper one, or the
// view would switch straight back.
bool DragManager::ChangeView() {
    if (!InMenu()) return false;
    ZRGameManager* flow = ZRGameManager::instance;
    if (isField) {
        if (targetCamarePos.z < edgeView + kEdgeBand) return false;
        if (CtrHome* home = Lobby()) home->SetTown();
        StartViewChange(townCameraPos);
        isField = false;
        return true;
    }
    if (targetCamarePos.z >= edgeView - kEdgeBand) return false;
    bool arena = flow && flow->isArenaMode;
    bool pvp = flow && flow->isPvPMode;
    if (CtrHome* home = Lobby()) {
        if (arena) home->SetArenaModeMain();
        if (pvp) home->SetPvPModeMain();
        if (!arena && !pvp) home->SetHome();
    }
    StartViewChange(oriCameraPos);
    isField = true;
    return true;
}

bool DragManager::Press() {
    // A town building: its slot in the town panel, and nothing else this frame.
    if (TownBuilding* building = CheckBuilding()) {
        if (PanelTown* panel = panelTown.get()) {
            panel->Open();
            panel->OnClickBtn(building->curGridIdx);
        }
        // The building takes the press even when no town panel is set.
        return true;
    }
    engine::Camera* cam = Cam();
    if (GameObject* squad = GetClickedObject()) {
        PanelSelect* select = PanelSelect::instance;
        // Read before the panel is closed, because Release uses it to decide whether to show the
        // panel again.
        isSelectOpenPrev = select && select->IsShown();
        CloseSelect();
        // The panel is closed by now, and since cameraDragging stays unset, pressing a squad in
        // battle does not pan either.
        if (!InMenu()) return false;  // no squad moves during a battle
        auto* set = squad->GetComponent<UnitSet>();
        _mouseState = true;
        // Keeps a cell from an earlier drag from becoming this one's drop cell.
        lastGrid = nullptr;
        target = squad;
        // The ghost: a copy marked as the preview before it wakes, so it claims no cell and gets no
        // label; the squad itself is hidden meanwhile.
        engine::Transform* root = squad->transform();
        // Hidden before the copy is made, so the ghost starts inactive as well. Copying first
        // would wake it before isPrev is set.
        squad->SetActive(false);
        GameObject* ghost = engine::Instantiate(*squad, root->position(), root->rotation());
        if (auto* ghostSet = ghost->GetComponent<UnitSet>()) ghostSet->isPrev = true;
        // The argument includes inactive children, which is needed while the ghost itself is
        // inactive.
        for (HeroStateControl* body : ghost->GetComponentsInChildren<HeroStateControl>(true))
            body->isPrev = true;
        // Keeps pointer rays from hitting the ghost.
        if (auto* box = ghost->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        ghost->SetActive(true);
        tempObj = ghost;
        Vec3 pos = ghost->transform()->position();
        if (cam) screenSpace = cam->WorldToScreenPoint(pos);
        // The squad's distance from its centre cell, which Hold adds to each new cell: a squad at
        // x 2.5 on a cell at x 2 gives 0.5, so over a cell at x 6 the ghost stands at 6.5.
        offset = set && set->centerGrid ? pos - set->centerGrid->pos : Vec3{};
        PanelHero* roster = heroPanel.get();
        if (roster && roster->gameObject()->activeInHierarchy() && set)
            roster->OnHeroBtnClick(set->cur.unitKeynum, false, true);
        Highlight(true, set ? set->slotType : SLOTTYPE::ALL);
        return false;
    }
    // Empty ground: a pan.
    cameraDragging = true;
    if (cam) {
        // Despite its name, startMousePos holds the camera position at the press; the pointer's
        // own start goes to panOrigin in viewport units, which makes the pan independent of screen
        // size.
        startMousePos = cam->transform()->position();
        engine::Vec2 px = engine::Input::mousePosition();
        panOrigin = cam->ScreenToViewportPoint({px.x, px.y, 0});
    }
    return false;
}

void DragManager::DropGhost() {
    if (GameObject* ghost = tempObj.get()) engine::Destroy(ghost);
    tempObj = nullptr;
}

void DragManager::Release() {
    // No squad was held, so this ends a pan, if one was running.
    if (!_mouseState) {
        cameraDragging = false;
        Highlight(false, SLOTTYPE::ALL);
        return;
    }
    _mouseState = false;
    DropGhost();
    GameObject* squad = target.get();
    auto* set = squad ? squad->GetComponent<UnitSet>() : nullptr;
    // Shown again before any drop, so a release with no valid cell still brings the squad back
    // where it was.
    if (squad) squad->SetActive(true);
    PanelSelect* select = PanelSelect::instance;
    if (GameObject* cellObj = lastGrid.get(); cellObj && set) {
        auto* cell = cellObj->GetComponent<GridSlot>();
        if (select) {
            // Compares with the cell held before the drop, which is why the panel is handled ahead
            // of Repostion. Letting go on the old cell counts as a tap.
            if (cell == set->centerGrid.get() || isSelectOpenPrev) {
                select->Open(cellObj->transform(), set);
            } else {
                select->Close();
            }
        }
        set->Repostion(cell);
        lastGrid = nullptr;
    } else if (set && select) {
        // A tap: the panel over the squad's cell.
        GridSlot* centre = set->centerGrid.get();
        // A squad without a centre cell anchors the panel itself.
        select->Open(centre ? centre->transform() : squad->transform(), set);
    }
    target = nullptr;
    Highlight(false, SLOTTYPE::ALL);
}

// Serves the drag first and the pan otherwise. Only this method moves the ghost or records a drop
// cell.
void DragManager::Hold() {
    if (_mouseState) {
        auto* set = target ? target->GetComponent<UnitSet>() : nullptr;
        if (!set) return;
        GameObject* cellObj = CheckGrid(set->slotType);
        // Over an unusable spot the ghost and lastGrid stay as they were, so a release there drops
        // on the last valid cell.
        if (!cellObj) return;
        auto* cell = cellObj->GetComponent<GridSlot>();
        if (GameObject* ghost = tempObj.get(); ghost && cell)
            ghost->transform()->SetPosition(cell->pos + offset);
        lastGrid = cellObj;
        return;
    }
    if (!cameraDragging) return;
    engine::Camera* cam = Cam();
    if (!cam) return;
    engine::Vec2 px = engine::Input::mousePosition();
    // Travel is measured from the press, not from the previous frame, so no error builds up. With
    // dragSpeed 40, a quarter screen to the right moves the goal by -10 in x, and a quarter up by
    // +10 in z.
    Vec3 v = cam->ScreenToViewportPoint({px.x, px.y, 0});
    // The board runs away from the camera along -z: the screen's horizontal travel pans x and its
    // vertical travel pans z, each with the sign of the pan rule.
    Vec3 to{startMousePos.x - (v.x - panOrigin.x) * dragSpeed, startMousePos.y,
            startMousePos.z + (v.y - panOrigin.y) * dragSpeed};
    targetCamarePos = ClampToLimits(to);
}

// Ends a drag whose button came up over the interface. The squad still goes to its last valid
// cell, but the selection panel closes instead of opening. A pan never gets here, as Update keeps
// it on the board branch.
void DragManager::ReleaseOverUi() {
    if (!_mouseState) return;
    _mouseState = false;
    DropGhost();
    GameObject* squad = target.get();
    auto* set = squad ? squad->GetComponent<UnitSet>() : nullptr;
    if (GameObject* cellObj = lastGrid.get(); cellObj && set)
        set->Repostion(cellObj->GetComponent<GridSlot>());
    lastGrid = nullptr;
    if (squad) squad->SetActive(true);
    target = nullptr;
    CloseSelect();
    Highlight(false, SLOTTYPE::ALL);
}

// Each step copes with there being no drag, which OnFocusChanged relies on as it calls this
// without checking; an open selection panel closes then too.
void DragManager::CancelDrag() {
    _mouseState = false;
    DropGhost();
    if (GameObject* squad = target.get()) squad->SetActive(true);
    CloseSelect();
    target = nullptr;
    lastGrid = nullptr;
    Highlight(false, SLOTTYPE::ALL);
}

void DragManager::OnFocusChanged(bool) {
    CancelDrag();
}

TownBuilding* DragManager::CheckBuilding() const {
    ZRGameManager* flow = ZRGameManager::instance;
    if (flow && flow->gameState == ZRGameManager::GAME_STATE_PLAY) return nullptr;
    engine::Camera* cam = Cam();
    if (!cam) return nullptr;
    engine::Vec2 px = engine::Input::mousePosition();
    engine::Ray ray = cam->ScreenPointToRay({px.x, px.y, 0});
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(ray, 1e30f, engine::LayerMask::Bit(engine::layers::kBuilding));
    // Only the first hit counts, and the building may sit on a parent of the collider.
    if (hits.empty() || !hits.front().collider) return nullptr;
    return hits.front().collider->GetComponentInParent<TownBuilding>();
}

GameObject* DragManager::GetClickedObject() const {
    engine::Camera* cam = Cam();
    if (!cam) return nullptr;
    engine::Vec2 px = engine::Input::mousePosition();
    engine::Ray ray = cam->ScreenPointToRay({px.x, px.y, 0});
    // Walks through the hits until an own squad turns up, so an enemy squad on the same ray does
    // not block it.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(ray, 1e30f, engine::LayerMask::Bit(engine::layers::kUnitSet))) {
        GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!go || !go->CompareTag("UnitSet")) continue;
        auto* set = go->GetComponent<UnitSet>();
        if (set && set->isPlayer) return go;
    }
    return nullptr;
}

GameObject* DragManager::CheckGrid(SLOTTYPE slottype) const {
    engine::Camera* cam = Cam();
    if (!cam) return nullptr;
    engine::Vec2 px = engine::Input::mousePosition();
    engine::Ray ray = cam->ScreenPointToRay({px.x, px.y, 0});
    std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, 1e30f, GridSlot::kGridMask);
    if (hits.empty() || !hits.front().collider) return nullptr;
    GameObject* go = hits.front().collider->gameObject();
    auto* cell = go->GetComponent<GridSlot>();
    if (!cell || go->layer != engine::layers::kGrid || !cell->canRocate || cell->gridType != GRIDTYPE::PLAYER)
        return nullptr;
    auto* set = target ? target->GetComponent<UnitSet>() : nullptr;
    // The squad's own cell stays valid although it is taken, so the squad can be put back.
    bool own = set && set->centerGrid.get() == cell;
    // Castle cells take only squads whose slot type is ALL.
    bool castleAllowed = slottype == SLOTTYPE::ALL || !cell->isCastle;
    bool free = !cell->curUnit && castleAllowed;
    return free || own ? go : nullptr;
}

}  // namespace legion
