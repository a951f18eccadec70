// OverlayHP: bar values, the bar's end with its unit and its placement.
#include "game/ui/OverlayHP.h"

#include "game/battle/HeroStateControl.h"
#include "game/ui/OverlayHPManager.h"

namespace legion {

namespace {
// Drives one unit's hit-point and shield bar. SetUnit must come first: it finds the sliders by
// child path, stores the unit and sets isInit, without which FixedUpdate and Place do nothing.
// UpdateHP and UpdateSH then write the values, and Place moves the bar over the unit. Missing
// sliders are skipped.
engine::Slider* SliderAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Slider>() : nullptr;
}
void SetBar(engine::Slider* slider, double value) {
    // Sets the value without firing the slider's change listeners.
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
}
}  // namespace

void OverlayHP::FindParts() {
    thisObj = gameObject();
    rectT = GetComponent<engine::RectTransform>();
    canvasG = GetComponent<engine::CanvasGroup>();
    sliderHP = SliderAt(transform(), "Hp");
    sliderSH = SliderAt(transform(), "SH");
    sliderMP = SliderAt(transform(), "Mana");
    engine::Transform* fill = transform()->Find("Hp/Fill Area/Fill");
    sliderImg = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr;
    curHP = 0;
    targetHP = 1;
    bStart = false;
}

// FindParts runs first because the tint needs sliderImg. A unit without HeroStateControl gets the
// enemy colour.
void OverlayHP::SetUnit(engine::GameObject* tgtUnit) {
    FindParts();
    unit = tgtUnit;
    if (sliderImg && OverlayHPManager::instance) {
        auto* state = tgtUnit ? tgtUnit->GetComponent<HeroStateControl>() : nullptr;
        bool isPlayer = state && state->isPlayer;
        sliderImg->color = isPlayer ? OverlayHPManager::instance->player : OverlayHPManager::instance->enemy;
    }
    isInit = true;
    gameObject()->SetActive(true);
}

void OverlayHP::UpdateHP(float value) {
    SetBar(sliderHP.get(), value);
    SetBar(sliderSH.get(), 0);
}

void OverlayHP::UpdateSH(double curHP_, double maxHP, double curSH) {
    double total = maxHP + curSH;
    // Guards the divisions below; with no maximum and no shield both bars are emptied.
    if (total <= 0) {
        UpdateHP(0);
        return;
    }
    // With 50 of 100 HP and a shield of 25, total is 125: the HP bar gets 0.4 and the shield bar
    // (50 + 25 + 10) / 125 = 0.68. Without a shield both bars get the same value.
    double extra = curSH > 0 ? static_cast<double>(0.1f) * maxHP : 0.0;
    SetBar(sliderHP.get(), curHP_ / total);
    SetBar(sliderSH.get(), (curHP_ + curSH + extra) / total);
}

void OverlayHP::FixedUpdate() {
    if (!isInit) return;
    engine::GameObject* body = unit.get();
    // The reference reads null once the unit is destroyed, and that is the signal to remove the
    // bar.
    if (!body) engine::Destroy(gameObject());
}

void OverlayHP::Place() {
    engine::GameObject* body = unit.get();
    if (!isInit || !body) return;
    engine::Vec3 at;
    // Without a projection the bar stays at its last position.
    if (!OverlayHPManager::ToOverlay(body->transform()->position() + engine::Vec3{0, kHeight, 0}, true, at))
        return;
    transform()->SetLocalPosition(at);
    transform()->SetLocalScale(engine::Vec3{1, 1, 1});
}

}  // namespace legion
