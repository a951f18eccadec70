// UIMoveWinPanel: the victory panel's motion: the wings sway, the badge drops in, the text turns up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace legion {

class UIMoveWinPanel : public engine::Behaviour {
  public:
    static constexpr float kWingDegrees = 10;
    static constexpr float kWingSeconds = 3;
    static constexpr float kBadgeSeconds = 0.5f;
    static constexpr float kTextSeconds = 0.3f;

    engine::Vec3 ori{0, 0, 0};     // the wings' base rotation
    engine::Vec3 ori2{0, 100, 0};  // the badge's resting local position
    // Scene values; each may be absent.
    engine::Ref<engine::Transform> wing1, wing2, badge, text;

    // Each showing: the wings' endless sway, the badge's drop from above the screen, the text's turn.
    void OnEnable() override;
};

}  // namespace legion
