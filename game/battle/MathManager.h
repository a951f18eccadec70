// MathManager: ground-plane distance and dot product used throughout the battle code.
#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace legion {

// Board distances are measured in x and z only. The functions are static so that callers never
// depend on the singleton being present; `instance` is still published for code that looks it up.
class MathManager : public engine::Behaviour {
  public:
    static inline engine::Ref<MathManager> instance;

    // Becomes the instance, replacing an earlier one (last wins).
    void Awake() override;

    // sqrt((a.x - b.x)^2 + (a.z - b.z)^2); y is ignored. Inline: target searches call it per candidate.
    static float Distance2D(engine::Vec3 a, engine::Vec3 b) {
        float dx = a.x - b.x;
        float dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    }
    // a.x * b.x + a.z * b.z.
    static float Dot2D(engine::Vec3 a, engine::Vec3 b);
};

}  // namespace legion
