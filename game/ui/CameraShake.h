// CameraShake: shakes the reveal's view for a short time around where it woke.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace legion {

class CameraShake : public engine::Behaviour {
  public:
    // The one that woke last.
    static inline engine::Ref<CameraShake> myCameraShake;

    float shakeTimer = -1;  // seconds left; negative: held still
    float shakeAmount = 0;
    engine::Vec3 startPos{};

    void Awake() override;
    // While the timer is not negative: moves by a random point of the unit disc (x by 0.3 of the
    // amount, y by the amount), then counts the frame down; afterwards holds the start position.
    void Update() override;
    void Shake(float seconds, float amount) {
        shakeTimer = seconds;
        shakeAmount = amount;
    }
};

}  // namespace legion
