// ButtonBase: press feedback of the lobby buttons on unscaled time.
#include "game/ui/ButtonBase.h"

#include "engine/tween/Tweens.h"
#include "game/ui/AudioManager.h"

namespace legion {

// Shrinks a button while it is pressed and springs it back on release or when the pointer leaves.
// isDown links the handlers, so one press ends once, and both directions go through ScaleTo.
void ButtonBase::Awake() {
    target = transform();
}

void ButtonBase::OnPointerDown(engine::PointerEventData&) {
    isDown = true;
    ScaleTo(kPressedScale, 0.1f, engine::Ease::OutCubic);
}

void ButtonBase::OnPointerUp(engine::PointerEventData&) {
    if (!isDown) return;
    isDown = false;
    AudioManager::OnButtonClick();
    SpringBack();
}

void ButtonBase::OnPointerExit(engine::PointerEventData&) {
    // Clearing isDown here makes a later pointer-up do nothing, so a press dragged off the button
    // gives no click sound.
    if (!isDown) return;
    isDown = false;
    SpringBack();
}

void ButtonBase::SpringBack() {
    switch (buttonAnimType) {
        case ButtonAnimationtype::None:
            ScaleTo(1, 0.25f, engine::Ease::OutCubic);
            break;
        case ButtonAnimationtype::Elastic:
            ScaleTo(1, 0.4f, engine::Ease::OutElastic);
            break;
        case ButtonAnimationtype::Back:
            ScaleTo(1, 0.25f, engine::Ease::OutBack);
            break;
    }
}

void ButtonBase::ScaleTo(float scale, float seconds, engine::Ease ease) {
    engine::Transform* t = target.get();
    if (!t) return;
    // Ends a tween still running on the target, so a quick release does not leave two tweens
    // driving its scale.
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, scale, seconds)->SetEase(ease)->SetUpdate(true);
}

}  // namespace legion
