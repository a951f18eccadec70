// UITooltipPanel: placement and visibility of a pointer tooltip.
#include "game/ui/UITooltipPanel.h"

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace legion {

// Places a tooltip beside the pointer in canvas units and shows or hides it by switching its whole
// object. Derived tooltips write their texts first and then call Show.
void UITooltipPanel::Awake() {
    gameObject()->SetActive(false);
}

void UITooltipPanel::Hide() {
    gameObject()->SetActive(false);
}

bool UITooltipPanel::Shown() const {
    return gameObject()->activeSelf();
}

engine::Vec2 UITooltipPanel::Place(engine::Vec2 pos, float screenWidth, float flipWidth, float flipTo) {
    // One factor serves both axes because the canvas matches the width. On a 1280 pixel screen k
    // is 1.5, so (800, 400) becomes (1200, 600); with flipWidth 800 and flipTo 850 the result is
    // (350, 550).
    float k = screenWidth > 0 ? kReferenceWidth / screenWidth : 1.0f;
    float x = pos.x * k, y = pos.y * k;
    return {x + flipWidth > kReferenceWidth ? x - flipTo : x + kGap, y - kBelow};
}

void UITooltipPanel::Show(engine::Vec2 pos, float flipWidth, float flipTo,
                          std::shared_ptr<engine::Sprite> icon) {
    transform()->SetLocalScale({kScale, kScale, kScale});
    if (auto* rt = GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(Place(pos, static_cast<float>(engine::Screen::width()), flipWidth, flipTo));
    if (iconImg) iconImg->sprite = std::move(icon);
    gameObject()->SetActive(true);
}

}  // namespace legion
