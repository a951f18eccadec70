// PanelBase: base of every lobby panel and full-screen popup: shown by activating it, with an optional slide.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace legion {

class CtrHome;

class PanelBase : public engine::Behaviour {
  public:
    // The anchored position the panel slides in from (scene value); (0, 0) means no slide.
    engine::Vec2 movePos{0, 0};

    static constexpr float kSlideSeconds = 0.3f;

    // Nothing happens when the object wakes.
    void Awake() override {}

    // Shows the panel. Already shown (active in the hierarchy): nothing, so a running slide is not
    // restarted. Otherwise activates the object and, with a movePos, slides its anchored x from
    // movePos.x to 0 in 0.3 s of game time (y stays at movePos.y).
    virtual void Open();
    // Hides the panel at once, then returns the lobby to the home screen (field view) or the town
    // screen (town view) through the current controller and hides the tooltips.
    virtual void Close();

    // The lobby controller as the controller holder has it, or null (logged by the callers).
    static CtrHome* CurrentHome();
};

}  // namespace legion
