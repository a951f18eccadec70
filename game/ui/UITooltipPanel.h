// UITooltipPanel: the shared part of the two pointer tooltips: their parts, the placement beside the
// pointer and hiding.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"

namespace legion {

// A tooltip lives in a canvas whose reference width is 1920 and which matches the screen width, so that
// a pointer at pixel x maps to x x 1920 / W there. Its RectTransform is anchored at the canvas's lower
// left; the placement moves its pivot. It hides itself when it wakes.
class UITooltipPanel : public engine::Behaviour {
  public:
    static constexpr float kScale = 1.2f;
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kGap = 20;    // right of the pointer
    static constexpr float kBelow = 50;  // under the pointer

    // Scene values.
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> name1;  // the title
    engine::Ref<engine::Text> text1;  // the body

    void Awake() override;
    void Hide();
    bool Shown() const;

    // The anchored position for a pointer at `pos` (screen pixels, lower-left origin) on a screen
    // `screenWidth` pixels wide: x' = pos.x x 1920 / W and y' = pos.y x 1920 / W, then (x' - flipTo,
    // y' - 50) when x' + flipWidth > 1920, else (x' + 20, y' - 50).
    static engine::Vec2 Place(engine::Vec2 pos, float screenWidth, float flipWidth, float flipTo);

  protected:
    // Scale, position, icon and texts, then shown. The caller sets how the texts are localised.
    void Show(engine::Vec2 pos, float flipWidth, float flipTo, std::shared_ptr<engine::Sprite> icon);
};

}  // namespace legion
