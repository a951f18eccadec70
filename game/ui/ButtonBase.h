// ButtonBase: the lobby's button: shrinks while pressed and springs back, with the click sound on release.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace legion {

enum class ButtonAnimationtype : int { None = 0, Elastic = 1, Back = 2 };

class ButtonBase : public engine::Button {
  public:
    ButtonBase() = default;
    // A copy has the settings and no press in progress; its target is taken when it wakes.
    ButtonBase(const ButtonBase& o) : engine::Button(o), buttonAnimType(o.buttonAnimType) {}

    // A press that began on this button is in progress.
    bool isDown = false;
    // The scaled object: the button's own transform, taken when the object wakes.
    engine::Ref<engine::Transform> target;
    ButtonAnimationtype buttonAnimType = ButtonAnimationtype::Elastic;

    static constexpr float kPressedScale = 0.95f;

    void Awake() override;

    // These replace the toolkit button's press feedback; the click action fires as usual. Every
    // tween runs on real time and first stops the target's running tweens without completing them.
    // Down: shrink to 0.95 in 0.1 s (out-cubic). Up after a press: click sound, spring back.
    // Exit during a press: spring back without sound.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

  private:
    // Back to scale 1: None 0.25 s out-cubic, Elastic 0.4 s out-elastic, Back 0.25 s out-back.
    void SpringBack();
    void ScaleTo(float scale, float seconds, engine::Ease ease);
};

}  // namespace legion
