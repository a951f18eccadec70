// UIMove: slides a UI element in from an offset each time it is shown, and optionally on and out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace legion {

class UIMove : public engine::Behaviour {
  public:
    static constexpr float kHoldSeconds = 2.0f;

    engine::Vec2 movePos{0, 0};  // scene value: the start offset; (0, 0) turns the behaviour off
    float time = 0.3f;           // scene value: the time of each move
    bool isHide = false;         // scene value: after arriving, wait 2 s and move on by the offset
    engine::Vec2 ori{0, 0};      // the anchored position when the object woke

    void Awake() override;
    // From ori + movePos to ori in `time` (out-cubic); with isHide the routine MoveAndHide instead.
    void OnEnable() override;
    void HideAfterMove();
    // The arrival; 2 s later the move on to ori - movePos, where the element stays shown.
    engine::Routine MoveAndHide();

  private:
    bool Off() const;
    void Arrive();
};

}  // namespace legion
