// Switch: the on and off looks, at once or over a time.
#include "game/ui/Switch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace legion {

namespace {

// Finds the toggle's parts by child position and draws its state by sliding the handle and fading
// the on and off looks. Start draws the stored state with time 0, while a click flips it and
// animates the change. SetSwitch chooses the side from isOn, and Set turns that side into target
// alphas and a handle position. SetOn and SetOff only draw: isOn keeps its value.
engine::Image* ImageOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

engine::Text* TextOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// A null parent or too few children gives null, so nested lookups can be chained without checks in
// between.
engine::Transform* ChildOf(engine::Transform* t, int i) {
    return t && t->childCount() > i ? t->GetChild(i) : nullptr;
}

// Over `time`, or at once (no tween) when it is 0.
void Fade(engine::Graphic* g, float alpha, float time, engine::Ease ease) {
    if (!g) return;
    if (time <= 0) {
        g->color.a = alpha;
        return;
    }
    engine::UiTweens::Fade(g, alpha, time)->SetEase(ease);
}

void MoveX(engine::Transform* t, float x, float time) {
    auto* rt = t ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    if (time <= 0) {
        rt->SetAnchoredPositionX(x);
        return;
    }
    engine::UiTweens::AnchorPosX(rt, x, time)->SetEase(engine::Ease::InOutCubic);
}

}  // namespace

void Switch::Awake() {
    engine::Transform* t = transform();
    handle = ChildOf(t, 2);
    imageHandleOn = ImageOf(ChildOf(ChildOf(t, 2), 1));
    textSwitchOff = TextOf(ChildOf(ChildOf(t, 1), 0));
    textSwitchOn = TextOf(ChildOf(ChildOf(t, 1), 1));
    imageBgOn = ImageOf(ChildOf(ChildOf(t, 0), 1));
}

void Switch::Start() {
    SetSwitch(0);
}

void Switch::OnPointerClick(engine::PointerEventData&) {
    // The flip comes first because SetSwitch reads isOn. Listeners run last and get the new state
    // while the animation is still under way.
    isOn = !isOn;
    SetSwitch(kClickSeconds);
    onSwitched.Invoke(isOn);
}

void Switch::SetSwitch(float time) {
    if (isOn) {
        SetOn(time);
    } else {
        SetOff(time);
    }
}

void Switch::SetOn(float time) {
    Set(true, time);
}

void Switch::SetOff(float time) {
    Set(false, time);
}

void Switch::Set(bool on, float time) {
    // A quick second click would otherwise leave the older fade pulling the same image towards the
    // previous state.
    if (imageBgOn) engine::Tweens::Kill(imageBgOn.get());
    if (imageHandleOn) engine::Tweens::Kill(imageHandleOn.get());
    if (handle) {
        engine::Tweens::Kill(handle.get());
        if (auto* rt = handle->gameObject()->GetComponent<engine::RectTransform>()) engine::Tweens::Kill(rt);
    }
    float alpha = on ? 1.0f : 0.0f;
    Fade(imageBgOn.get(), alpha, time, engine::Ease::OutCubic);
    Fade(imageHandleOn.get(), alpha, time, engine::Ease::OutCubic);
    // On moves the handle to x = 50 and off to x = -50.
    MoveX(handle.get(), on ? kHandleX : -kHandleX, time);
    Fade(textSwitchOff.get(), on ? 0.0f : 1.0f, time, engine::Ease::OutCubic);
    Fade(textSwitchOn.get(), on ? 1.0f : 0.0f, time, engine::Ease::OutCubic);
}

}  // namespace legion
