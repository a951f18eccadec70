// UIScreen: canvas-group fades on the real clock and the show/hide forms of overlays.
#include "game/ui/UIScreen.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "game/ui/AudioManager.h"

namespace legion {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Ref;
using engine::Routine;

void UIScreen::Awake() {
    thisObj = gameObject();
    rectT = GetComponent<engine::RectTransform>();
    CanvasGroup* group = GetComponent<CanvasGroup>();
    canvasGroup = group ? group : gameObject()->AddComponent<CanvasGroup>();
    canvasGroup->alpha = 0;
    if (rectT) rectT->SetAnchoredPosition({0, 0});
}

void UIScreen::_Show(bool instant, float /*duration*/) {
    if (!canvasGroup) return;
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
    if (instant) {
        canvasGroup->alpha = 1;
        gameObject()->SetActive(true);
    } else {
        // The fade's first step would activate the object; an inactive object cannot start the
        // routine, so it is activated here first.
        gameObject()->SetActive(true);
        StartCoroutine(_Fade(canvasGroup, std::numeric_limits<float>::infinity(), 0, 1, thisObj));
    }
    AudioManager::OnPopupPanel();
}

void UIScreen::_Hide(bool instant, float /*duration*/) {
    if (!canvasGroup) return;
    if (instant || !gameObject()->activeInHierarchy()) {
        canvasGroup->alpha = 0;
        gameObject()->SetActive(false);
    } else {
        StartCoroutine(_Fade(canvasGroup, std::numeric_limits<float>::infinity(), 1, 0, thisObj));
    }
    AudioManager::OnPopupPanel();
}

Routine UIScreen::FadeIn(Ref<CanvasGroup> group, float duration, Ref<GameObject> obj) {
    return _Fade(std::move(group), 1.0f / duration, 0, 1, std::move(obj));
}

Routine UIScreen::FadeOut(Ref<CanvasGroup> group, float duration, Ref<GameObject> obj) {
    return _Fade(std::move(group), 1.0f / duration, 1, 0, std::move(obj));
}

Routine UIScreen::Fade(Ref<CanvasGroup> group, float duration, float startValue, float endValue) {
    return _Fade(std::move(group), 1.0f / duration, startValue, endValue, nullptr);
}

Routine UIScreen::_Fade(Ref<CanvasGroup> group, float timeMul, float startValue, float endValue,
                        Ref<GameObject> obj) {
    if (endValue > 0 && obj) obj->SetActive(true);
    float progress = 0;
    // A non-finite product (an infinite rate on a zero-length frame) ends the loop like a full one.
    while (progress < 1) {
        if (!group) co_return;
        group->alpha = startValue + std::clamp(progress, 0.0f, 1.0f) * (endValue - startValue);
        progress += engine::Time::unscaledDeltaTime() * timeMul;
        co_await engine::NextFrame();
    }
    if (!group) co_return;
    group->alpha = endValue;
    if (endValue <= 0 && obj) obj->SetActive(false);
}

Routine UIScreen::WaitForRealSeconds(float time) {
    const double start = engine::Time::unscaledTimeAsDouble();
    while (engine::Time::unscaledTimeAsDouble() < start + time) co_await engine::NextFrame();
}

}  // namespace legion
