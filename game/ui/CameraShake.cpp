// CameraShake: a random walk inside the shake amount while the timer runs, then back to the start.
#include "game/ui/CameraShake.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace legion {

void CameraShake::Awake() {
    myCameraShake = this;
    startPos = transform()->localPosition();
}

void CameraShake::Update() {
    if (shakeTimer < 0) {
        transform()->SetLocalPosition(startPos);
        return;
    }
    // A uniform point of the unit disc.
    float angle = engine::Random::Range(0.0f, 6.2831853f);
    float r = std::sqrt(engine::Random::value());
    engine::Vec3 p = transform()->localPosition();
    p.x += r * std::cos(angle) * shakeAmount * 0.3f;
    p.y += r * std::sin(angle) * shakeAmount;
    transform()->SetLocalPosition(p);
    shakeTimer -= engine::Time::deltaTime();
}

}  // namespace legion
