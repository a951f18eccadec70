// DragManager: the field's touch controller: camera easing and panning, the field/town view switch,
// building taps, and squads picked up, dragged and dropped on the board.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/BattleTypes.h"
#include "game/data/GameTypes.h"

namespace legion {

class PanelHero;
class PanelTown;
class TownBuilding;

// Each frame: the camera eases toward its target; while a view change runs input waits; the view
// switch; then the pointer (the engine's Input, fed by the front end or the EventSystem): a press
// on a town building opens its slot in the town panel, on an own squad (between battles only)
// picks it up as a ghost copy, elsewhere starts a pan; holding drags the ghost from free cell to
// free cell or pans; releasing drops the squad on the last cell it snapped to (a tap opens the
// selected-unit panel). The camera looks down the board (-z), so a pan follows the pointer's
// horizontal travel along x and its vertical travel along z.
class DragManager : public engine::Behaviour {
  public:
    DragManager() = default;
    // Out of line: copying the panel links needs the complete panel types.
    DragManager(const DragManager& o);

    // The singleton; a later wake replaces it.
    static inline engine::Ref<DragManager> instance;
    // The camera shows the field (false: the town). Starts false in every scene; only the view
    // switch flips it.
    static inline bool isField = false;

    int pointerID = 0;
    bool _mouseState = false;  // a squad is being dragged
    engine::Ref<engine::GameObject> target;
    engine::Vec3 screenSpace{};
    engine::Vec3 offset{};
    bool isDragModeOn = false;
    engine::Vec3 oriCameraPos{};
    engine::Vec3 townCameraPos{};  // scene value
    bool isViewTrans = false;
    engine::Ref<engine::GameObject> tempObj;  // the ghost
    engine::Vec3 startMousePos{};
    engine::Vec3 panOrigin{};
    bool cameraDragging = false;
    float dragSpeed = 40;  // scene value: pan distance per whole screen of pointer travel
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;  // scene values, around oriCameraPos
    engine::Vec3 targetCamarePos{};
    bool cameraMoveStart = false;
    bool isSelectOpenPrev = false;
    engine::Ref<PanelHero> heroPanel;  // scene value
    float edgeView = 0;                // scene value: the z between the field and the town view
    engine::Ref<PanelTown> panelTown;  // scene value
    engine::Ref<engine::GameObject> lastGrid;
    engine::Ref<engine::Camera> mainCamera;  // scene value

    static constexpr float kEase = 7;      // of the remaining distance per second of frame time
    static constexpr float kArrived = 1;   // z distance at which a view change ends
    static constexpr float kEdgeBand = 3;  // the view switch fires this far past edgeView
    static constexpr float kSelectLift = 1.5f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetFocus(engine::Vec3 pos);
    void SetTownView();
    void SetFieldView();
    // The automatic view switch (menu state only); true when it switched.
    bool ChangeView();
    // The pointer tests (rays from mainCamera through the pointer).
    TownBuilding* CheckBuilding() const;
    engine::GameObject* GetClickedObject() const;
    engine::GameObject* CheckGrid(SLOTTYPE slottype) const;
    // The app gained or lost focus: a drag is cancelled.
    void OnFocusChanged(bool focused);

  private:
    engine::Camera* Cam() const;
    engine::Vec3 ClampToLimits(engine::Vec3 pos) const;
    void StartViewChange(engine::Vec3 to);
    // Returns true when the press ended the frame's input (a building tap).
    bool Press();
    void Release();
    void Hold();
    void ReleaseOverUi();
    // Ends a drag without moving the squad.
    void CancelDrag();
    void DropGhost();
    bool InMenu() const;
};

}  // namespace legion
