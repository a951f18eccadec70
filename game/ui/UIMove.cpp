// UIMove: the slide-in and the slide-out.
#include "game/ui/UIMove.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace legion {

// Slides an element through its rest position, which Awake records before OnEnable first displaces
// it. Each enable restarts the arrival; with isHide a coroutine adds a second move out the far
// side.
void UIMove::Awake() {
    if (auto* rt = GetComponent<engine::RectTransform>()) ori = rt->anchoredPosition();
}

bool UIMove::Off() const {
    // Compares the squared length, so offsets shorter than 0.00001 count as none.
    return movePos.x * movePos.x + movePos.y * movePos.y < 1e-10f;
}

void UIMove::OnEnable() {
    if (Off()) return;
    if (isHide) {
        HideAfterMove();
        return;
    }
    Arrive();
}

void UIMove::Arrive() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::Tweens::Kill(rt);
    engine::Tweens::Kill(transform());
    rt->SetAnchoredPosition(ori + movePos);
    engine::UiTweens::AnchorPos(rt, ori, time)->SetEase(engine::Ease::OutCubic);
}

void UIMove::HideAfterMove() {
    StartCoroutine(MoveAndHide());
}

engine::Routine UIMove::MoveAndHide() {
    Arrive();
    // Counted from the start of the arrival: with time 0.3 the element rests about 1.7 s.
    co_await engine::Wait(kHoldSeconds);
    if (auto* rt = GetComponent<engine::RectTransform>())
        engine::UiTweens::AnchorPos(rt, ori - movePos, time)->SetEase(engine::Ease::OutCubic);
}

}  // namespace legion
