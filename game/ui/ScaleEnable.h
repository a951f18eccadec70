// ScaleEnable: the attention pulse of a badge or button: 0.9 back to 1 in 0.2 s, every 2 s, while shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace legion {

class ScaleEnable : public engine::Behaviour {
  public:
    static constexpr float kFrom = 0.9f;
    static constexpr float kSeconds = 0.2f;
    static constexpr float kEvery = 2.0f;

    // The first pulse comes at once; the routine ends when the object is hidden.
    void OnEnable() override;
    void OnDisable() override;
    // One pulse every `time` game seconds.
    virtual engine::Routine Active(float time);
};

}  // namespace legion
