// Selectable: base of the interactive widgets (interactable flag, canvas-group interactivity) and
// Button, with ordered click listeners and press feedback.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Transform;

class Selectable : public Behaviour {
  public:
    bool interactable = true;
    // Drawn with its colour times disabledColor while the widget is not interactable.
    Ref<Graphic> targetGraphic;
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, active and enabled, and every canvas group above allows interaction.
    bool IsInteractable() const;
    void SetInteractable(bool v) { interactable = v; }
};

class Button : public Selectable,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerExitHandler {
  public:
    Button() = default;
    // A copy has the settings, no listeners and no press in progress.
    Button(const Button& o) : Selectable(o), pressScale(o.pressScale), feedbackSeconds(o.feedbackSeconds) {}

    UiEvent<> onClick;

    // Press feedback: while pressed the button's transform is scaled to pressScale and springs back
    // on release or exit, tweened over feedbackSeconds of real time (pressScale 1 turns it off).
    // Subclasses that give their own feedback override the pointer handlers.
    float pressScale = 0.95f;
    float feedbackSeconds = 0.1f;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDisable() override;

    // Invokes the click listeners as a tap would (does nothing when not interactable).
    void Press();
    bool isPressed() const { return pressedFeedback_; }

  protected:
    void StartFeedback(float toScale);

  private:
    bool pressedFeedback_ = false;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown while on (the check mark)
    // In a group at most one toggle is on: turning one on turns the others off (tabs).
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the value changes.
    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v);
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override { UpdateGraphic(); }

  private:
    void UpdateGraphic();
    bool isOn_ = true;
};

// ToggleGroup: the toggles whose `group` is this one act as radio buttons.
class ToggleGroup : public Behaviour {
  public:
    // false: tapping the toggle that is on keeps it on.
    bool allowSwitchOff = false;
    // The toggles of this group that are on (active ones, in creation order).
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();
};

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
  public:
    UiEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); fires onValueChanged when the value changes, also when
    // code sets it.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnEnable() override { UpdateVisuals(); }

  private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 px);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
