// UIScreen: base of full-screen overlays that fade through a canvas group, with the fade routines.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace legion {

class UIScreen : public engine::Behaviour {
  public:
    // Cached when the object wakes (the canvas group is added when there is none).
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::RectTransform> rectT;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Caches the parts, sets alpha 0 and the anchored position (0, 0).
    void Awake() override;
    void Start() override {}

    // Bindable forms for scene buttons: a fade that ends on the next frame (`duration` is not used).
    virtual void _Show(float duration) { _Show(false, duration); }
    virtual void _Hide(float duration) { _Hide(false, duration); }
    void _HideExit() { _Hide(false, 0.0f); }
    // Makes the overlay interactable and shows it (instant: alpha 1 at once), then the pop-up sound.
    void _Show(bool instant, float duration);
    // Hides it (instant: alpha 0 and deactivated at once), then the pop-up sound.
    void _Hide(bool instant, float duration);

    // Fade routines for StartCoroutine; `duration` in real seconds. FadeIn activates `obj` at its
    // first step, FadeOut deactivates it at its end; either may be null.
    static engine::Routine FadeIn(engine::Ref<engine::CanvasGroup> group, float duration,
                                  engine::Ref<engine::GameObject> obj);
    static engine::Routine FadeOut(engine::Ref<engine::CanvasGroup> group, float duration,
                                   engine::Ref<engine::GameObject> obj);
    static engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, float duration, float startValue,
                                float endValue);
    // One step per frame on unscaled time: alpha goes from startValue to endValue while a progress
    // grows by the real frame time times `timeMul` (the reciprocal of the length: 10 is 0.1 s).
    // `obj` is activated at the first step when endValue > 0 and deactivated at the end when
    // endValue <= 0. The routine ends early when the group is destroyed.
    static engine::Routine _Fade(engine::Ref<engine::CanvasGroup> group, float timeMul, float startValue,
                                 float endValue, engine::Ref<engine::GameObject> obj);
    // Ends once the real clock has advanced by `time` seconds since its first step (checked per frame).
    static engine::Routine WaitForRealSeconds(float time);
};

}  // namespace legion
