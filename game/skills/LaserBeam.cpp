// LaserBeam: aiming the beam's line.
#include "game/skills/LaserBeam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Physics.h"

namespace legion {

using engine::Vec3;

// Draws a straight line from the object along its forward axis to the first collider on the chosen
// layers, or to full length when the ray meets none. LateUpdate computes the end anew each frame,
// so the beam follows its holder.
Vec3 LaserBeam::EndPoint() const {
    Vec3 from = transform()->position();
    Vec3 dir = transform()->forward();
    int mask = engine::LayerMask::Bit(engine::layers::kGrid);
    if (!isIgnore)
        mask |= engine::LayerMask::Bit(isPlayer ? engine::layers::kEnemy : engine::layers::kPlayer);
    engine::RaycastHit hit;
    // A length of zero or less skips the raycast and collapses the line to its start.
    float length = MaxLength > 0 ? MaxLength : 0.0f;
    if (length > 0 && engine::Physics::Raycast(engine::Ray{from, dir}, hit, length, mask)) return hit.point;
    return from + dir * length;
}

void LaserBeam::LateUpdate() {
    auto* line = GetComponent<engine::LineRenderer>();
    if (!line) return;
    line->useWorldSpace = true;
    line->SetPositions({transform()->position(), EndPoint()});
}

}  // namespace legion
