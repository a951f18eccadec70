// EventSystem: routes pointer and keyboard input to the UI. Hit testing picks the topmost active
// raycast-target graphic (canvas groups that do not block raycasts let the pointer through); events
// go to the first object from the hit upward that has a handler for them. Events are processed at
// once when injected, so tests and headless play drive the UI with synthetic pointer events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class GameObject;

class EventSystem : public Behaviour {
  public:
    // The enabled event system (the last one enabled), or none.
    static Ref<EventSystem> current;

    // Pixels of movement after which a press becomes a drag.
    float pixelDragThreshold = 10;

    void OnEnable() override;
    void OnDisable() override;

    // Synthetic pointer input at screen pixels (lower-left origin). They also update Input.
    void InjectPointerMove(Vec2 px);
    void InjectPointerDown(Vec2 px);
    void InjectPointerUp(Vec2 px);
    // Move, down and up at one point: a tap.
    void InjectClick(Vec2 px);
    // A tap at the centre of an element, as a player would press it. False (logged, nothing sent)
    // when the element has no rect, is inactive, or something else lies on top at that point.
    bool InjectClickOn(const GameObject* element);
    // A press at `from`, moves in `steps` to `to`, release: a drag gesture.
    void InjectDrag(Vec2 from, Vec2 to, int steps = 5);
    void InjectScroll(Vec2 px, Vec2 steps);
    // Keyboard input for the selected object.
    void InjectText(const std::string& utf8);
    void InjectKey(KeyCode key);

    // The topmost raycast-target object at a screen point, or nullptr (transient).
    GameObject* RaycastTop(Vec2 px) const;
    // Whether the pointer is over a UI element that takes raycasts.
    bool IsPointerOverGameObject() const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    bool isPointerPressed() const { return pressed_; }

  private:
    void UpdateHover(GameObject* hit);
    void ProcessDrag();
    void ClearPress();

    PointerEventData data_;
    bool pressed_ = false;
    Ref<GameObject> hover_, press_, rawPress_, drag_, selected_;
};

}  // namespace engine
