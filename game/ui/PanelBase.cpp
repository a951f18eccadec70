// PanelBase: opening with the slide from movePos and the base close's return to home or town.
#include "game/ui/PanelBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/CtrHome.h"
#include "game/ui/PlayManager.h"
#include "game/ui/UISkillTooltip.h"
#include "game/ui/UISynergyTootip.h"

namespace legion {

// Shows a lobby panel, sliding it in if it has a start position, and on closing sends the lobby
// back to home or town. Close finds the lobby through CurrentHome, which gives null when the
// current controller is missing or of another type.
CtrHome* PanelBase::CurrentHome() {
    CtrBase* ctr = PlayManager::Instance()->CurrentCtr.get();
    return dynamic_cast<CtrHome*>(ctr);
}

void PanelBase::Open() {
    engine::GameObject* go = gameObject();
    if (go->activeInHierarchy()) return;
    go->SetActive(true);
    // Compares the squared length, so an offset shorter than 0.00001 counts as no slide.
    if (movePos.x * movePos.x + movePos.y * movePos.y < 1e-10f) return;
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) {
        engine::Debug::LogWarning("PanelBase::Open: '{}' has no RectTransform to slide", go->name);
        return;
    }
    // A slide cut short by Close could still be running and would fight the new start position.
    engine::Tweens::Kill(rt);
    engine::Tweens::Kill(transform());
    rt->SetAnchoredPosition(movePos);
    engine::UiTweens::AnchorPosX(rt, 0, kSlideSeconds);
}

void PanelBase::Close() {
    gameObject()->SetActive(false);
    // The tooltips go before the lobby lookup, so they are hidden even when there is no lobby.
    UISynergyTootip::HideCurrent();
    UISkillTooltip::HideCurrent();
    CtrHome* home = CurrentHome();
    if (!home) {
        engine::Debug::LogWarning("PanelBase::Close: no lobby controller to return to ('{}')",
                                  gameObject()->name);
        return;
    }
    if (home->IsField()) {
        home->SetHome();
    } else {
        home->SetTown();
    }
}

}  // namespace legion
