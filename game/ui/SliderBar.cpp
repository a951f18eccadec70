// SliderBar: the label, its colour and the volume it stores.
#include "game/ui/SliderBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "game/data/SaveManager.h"
#include "game/ui/Utility.h"

namespace legion {

void SliderBar::Awake() {
    slider = GetComponent<engine::Slider>();
    engine::Transform* t = transform();
    if (t->childCount() > 1 && t->GetChild(1)->childCount() > 0)
        textValue = t->GetChild(1)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    if (slider) {
        engine::Ref<SliderBar> self(this);
        slider->onValueChanged.AddListener([self](float v) {
            if (self) self->ValueChangeed(v);
        });
    }
}

void SliderBar::Start() {
    if (!slider) return;
    // The label shows the value even when the volume equals the slider's value already (no change
    // event then); the volume it came from needs no storing.
    if (isSound && SaveManager::instance)
        slider->SetValueWithoutNotify(SaveManager::instance->audioValume * 10);
    Show(slider->value(), false);
}

void SliderBar::SetValue(float v) {
    if (slider) slider->SetValue(v);
}

void SliderBar::ValueChangeed(float v) {
    Show(v, isSound);
}

void SliderBar::Show(float v, bool setVolume) {
    float shown = std::ceil(v);
    if (textValue) {
        textValue->SetText(engine::Format::Apply("{0}", static_cast<int>(shown)));
        textValue->color = Utility::HexToColor(v <= 0 ? "76617D" : "FAB037");
    }
    if (setVolume) {
        if (SaveManager* save = SaveManager::instance) {
            // A slider set beyond its range must not turn the sound above full.
            save->audioValume = std::clamp(shown / 10, 0.0f, 1.0f);
            save->SaveES3();
        }
    }
    value = shown;
}

}  // namespace legion
