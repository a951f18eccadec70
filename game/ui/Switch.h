// Switch: an on/off toggle that slides its handle and fades its parts; a click flips it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace legion {

// Parts, taken when the object wakes: handle = child 2, imageHandleOn = the image of the handle's
// child 1, textSwitchOff and textSwitchOn = the labels of children 0 and 1 of child 1, imageBgOn =
// the image of child 1 of child 0.
class Switch : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    static constexpr float kHandleX = 50;
    static constexpr float kClickSeconds = 0.15f;

    bool isOn = false;  // scene value: the state
    engine::Ref<engine::Transform> handle;
    engine::Ref<engine::Image> imageHandleOn, imageBgOn;
    engine::Ref<engine::Text> textSwitchOff, textSwitchOn;
    // After a click has flipped the state: the new state (the scene binds what it switches).
    engine::UiEvent<bool> onSwitched;

    void Awake() override;
    // Shows the stored state at once.
    void Start() override;
    void OnPointerClick(engine::PointerEventData& e) override;

    void SetSwitch(float time);
    void SetOn(float time);
    void SetOff(float time);

  private:
    void Set(bool on, float time);
};

}  // namespace legion
