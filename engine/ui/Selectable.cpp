// Selectable widgets: Button (click listeners, press feedback), Toggle and Slider.
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Button::Press(), the toggle's click and the slider's pointer input ask this first.
// Toggle::SetIsOn() and Slider::SetValue() do not, so code can still change a widget the user
// cannot.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// ---- Button ----

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressedFeedback_ = true;
    StartFeedback(pressScale);
}

// Goes by the flag and not by IsInteractable(), so a button switched off in mid-press still
// returns to scale 1. After an exit the flag is down and the release does nothing.
void Button::OnPointerUp(PointerEventData&) {
    if (!pressedFeedback_) return;
    pressedFeedback_ = false;
    StartFeedback(1.0f);
}

void Button::OnPointerExit(PointerEventData&) {
    if (!pressedFeedback_) return;
    pressedFeedback_ = false;
    StartFeedback(1.0f);
}

// Feedback is a scale tween on real time, so the game speed does not change it; it replaces the
// transform's running tweens without completing them.
void Button::StartFeedback(float to) {
    // A press scale of 1 means no feedback, and the transform's other tweens are left running.
    if (pressScale == 1.0f) return;
    Transform* t = transform();
    Tweens::Kill(t);
    if (feedbackSeconds <= 0) {
        t->SetLocalScale({to, to, to});
        return;
    }
    Tweens::Scale(t, to, feedbackSeconds)->SetEase(Ease::OutCubic)->SetUpdate(true);
}

// A button disabled in mid-press snaps back at once. The tween is killed first so that it cannot
// write over the restored scale.
void Button::OnDisable() {
    if (!pressedFeedback_) return;
    pressedFeedback_ = false;
    Tweens::Kill(transform());
    transform()->SetLocalScale({1, 1, 1});
}

// ---- Toggle ----

void Toggle::SetIsOn(bool v) {
    if (isOn_ == v) return;
    isOn_ = v;
    UpdateGraphic();
    // The others of the group go off first, so listeners see one toggle on at a time.
    if (v && group.get()) {
        for (Toggle* other : FindObjectsOfType<Toggle>()) {
            // The nested call passes false, so it does not walk the group again.
            if (other != this && other->group.get() == group.get() && other->isOn_) other->SetIsOn(false);
        }
    }
    onValueChanged.Invoke(v);
}

// Skips the group as well as the listeners: other toggles that are on stay on.
void Toggle::SetIsOnWithoutNotify(bool v) {
    isOn_ = v;
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // In a group that does not allow switching off, clicking the toggle that is on changes
    // nothing. SetIsOn(false) from code still works.
    if (isOn_ && group.get() && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : FindObjectsOfType<Toggle>()) {
        if (t->group.get() == this && t->isOn()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    // Walks a list gathered beforehand, so toggles going off do not disturb the loop.
    // allowSwitchOff is not consulted.
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

// ---- Slider ----

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = mathf::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0;
    return mathf::InverseLerp(min_, max_, value_);
}

// The fraction 0.25 gives 12.5 in a range of 10 to 20; whole-number rounding follows in Set().
void Slider::SetNormalizedValue(float t) {
    SetValue(mathf::LerpUnclamped(min_, max_, mathf::Clamp01(t)));
}

// Moves the anchors along the slider's axis and keeps those of the other axis. At 0.3 a
// left-to-right fill spans 0 to 0.3 with the handle at 0.3; right-to-left it spans 0.7 to 1 with
// the handle at 0.7.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn = f->anchorMin, mx = f->anchorMax;
        if (reverse) {
            setAxis(mn, 1 - t);
            setAxis(mx, 1);
        } else {
            setAxis(mn, 0);
            setAxis(mx, t);
        }
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 mn = h->anchorMin, mx = h->anchorMax;
        float p = reverse ? 1 - t : t;
        setAxis(mn, p);
        setAxis(mx, p);
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::SetFromPointer(Vec2 px) {
    if (!IsInteractable()) return;
    // The fill's anchors are fractions of its parent, so the pointer is measured in that same
    // rect.
    RectTransform* area = fillRect.get() ? fillRect->parentRect() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    Vec2 local;
    if (!area || !area->ScreenToLocalPoint(px, local)) return;
    Rect r = area->rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // r.x is the left edge relative to the pivot: at width 200 and pivot 0.5, local x 50 gives (50
    // + 100) / 200 = 0.75, or 0.25 right to left. Points past the ends are clamped in
    // SetNormalizedValue().
    float t = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                         : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    SetFromPointer(e.position);
}
// Maps the position afresh with no grab offset, so a drag sets the same value as a press there.
void Slider::OnDrag(PointerEventData& e) {
    SetFromPointer(e.position);
}

}  // namespace engine
