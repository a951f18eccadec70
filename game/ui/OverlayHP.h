// OverlayHP: one hit-point and shield bar that follows its unit body on every drawn frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace legion {

// Parts by name: "Hp" (slider), "SH" (shield slider), "Mana" (never driven), the fill image at
// "Hp/Fill Area/Fill". The bar destroys itself at the physics step after its unit is gone; its
// manager places it over the unit before each drawn frame.
class OverlayHP : public engine::Behaviour {
  public:
    static constexpr float kHeight = 2.5f;  // world units above the unit

    engine::Ref<engine::GameObject> unit;
    engine::Ref<engine::Slider> sliderHP;
    engine::Ref<engine::Slider> sliderSH;
    engine::Ref<engine::Slider> sliderMP;
    engine::Ref<engine::Image> sliderImg;
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::RectTransform> rectT;
    engine::Ref<engine::CanvasGroup> canvasG;
    bool isInit = false;
    // Held, with no effect on the display.
    float curHP = 0;
    float targetHP = 1;
    float startTime = 0;
    float startHP = 0;
    bool bStart = false;

    // Binds the bar to a unit body: finds its parts, tints the fill by the unit's side, shows it.
    void SetUnit(engine::GameObject* tgtUnit);
    // HP bar = value (a fraction); shield bar empty.
    void UpdateHP(float value);
    // HP bar = curHP / (maxHP + curSH); shield bar = (curHP + curSH + e) / (maxHP + curSH), e being
    // 0.1 x maxHP while a shield stands, so that a small shield still shows.
    void UpdateSH(double curHP, double maxHP, double curSH);

    void FixedUpdate() override;
    // Over the unit, in the overlay's reference pixels, through the field camera.
    void Place();

  private:
    void FindParts();
};

}  // namespace legion
