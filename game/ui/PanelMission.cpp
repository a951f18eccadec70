// PanelMission: choosing a tab.
#include "game/ui/PanelMission.h"

#include "engine/core/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace legion {

// Switches the panel to one tab by walking arrays that share the tab index. A number outside
// scrollRect is logged and changes nothing. All icons go back to their default before the chosen
// one is lit, and missing entries are skipped.
void PanelMission::Click_Tap(int num) {
    if (num < 0 || num >= static_cast<int>(scrollRect.size())) {
        engine::Debug::LogWarning("PanelMission.Click_Tap: no tab {}", num);
        return;
    }
    auto n = static_cast<size_t>(num);
    for (size_t i = 0; i < iconTap.size(); ++i) {
        if (iconTap[i] && i < spriteDefault.size()) iconTap[i]->sprite = spriteDefault[i];
    }
    if (n < iconTap.size() && iconTap[n] && n < spriteActive.size()) iconTap[n]->sprite = spriteActive[n];
    for (size_t i = 0; i < scrollRect.size(); ++i) {
        if (scrollRect[i]) scrollRect[i]->SetActive(i == n);
    }
    for (size_t i = 0; i < textTap.size(); ++i) {
        if (textTap[i]) textTap[i]->color = i == n ? colorFocus : colorDefault;
    }
    if (focus && n < menuTransform.size() && menuTransform[n]) {
        // Stops a slide still running from an earlier tap, so two tweens do not pull the marker at
        // once.
        engine::Tweens::Kill(focus.get());
        engine::Tweens::MoveY(focus.get(), menuTransform[n]->position().y, kFocusSeconds)
            ->SetEase(engine::Ease::InOutCubic);
    }
}

}  // namespace legion
