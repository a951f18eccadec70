// SliderBar: a numeric slider with its value label; a sound slider sets and stores the sound volume.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace legion {

// On an object with a Slider (range 0 to 10 in the scene); its label is child 0 of child 1.
class SliderBar : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> textValue;
    float value = 0;       // the last value shown, a whole number
    bool isSound = false;  // scene value: this slider sets the sound volume

    // Takes the slider and the label and listens to the slider's changes.
    void Awake() override;
    // Shows the slider's value; a sound slider first takes the volume: value = volume x 10.
    void Start() override;

    // Sets the slider's value (which runs ValueChangeed).
    void SetValue(float v);
    // Shows ceil(v) ("76617D" at 0 or below, else "FAB037"); a sound slider sets the volume to
    // ceil(v) / 10, kept within [0, 1], and stores it at once.
    void ValueChangeed(float v);

  private:
    void Show(float v, bool setVolume);
};

}  // namespace legion
