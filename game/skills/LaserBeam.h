// LaserBeam: the beam object of the breath and beam skills: a line from its holder to where it meets an
// opposing unit or the ground, drawn by the renderer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace legion {

// Lives on the beam template beside an engine::LineRenderer, whose width ramp (wide at the holder,
// narrow at the end) and colours are the template's. The skill parents the beam under its mouth or
// hand, aims the object's forward axis, sets the three values and destroys the object when the beam
// ends; the beam deals no damage. Each frame the line runs from the object's position along its
// forward axis to the first opposing unit (not with isIgnore) or board cell it meets, at most
// MaxLength away.
class LaserBeam : public engine::Behaviour {
  public:
    float MaxLength = 100;
    bool isPlayer = false;  // the caster's side: the units of the other side stop the beam
    bool isIgnore = false;  // the beam passes through units and ends on the ground

    void LateUpdate() override;
    // The end point the line is drawn to this frame.
    engine::Vec3 EndPoint() const;
};

}  // namespace legion
