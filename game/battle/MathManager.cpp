// MathManager: ground-plane helpers.
#include "game/battle/MathManager.h"

#include <cmath>

namespace legion {

// Publishes the latest woken component as the instance; the dot product ignores height.
void MathManager::Awake() {
    instance = this;
}

float MathManager::Dot2D(engine::Vec3 a, engine::Vec3 b) {
    return a.x * b.x + a.z * b.z;
}

}  // namespace legion
