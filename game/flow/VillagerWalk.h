// VillagerWalk, PeopleMotion: town figures walking their rounds and showing their actions as motion.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace legion {

// Walks its object round a loop of waypoints (positions in its parent's space) on the game clock,
// at `speed` units per second, while its animator is idle or walking; it stands still while an
// action or a gesture plays, and sets the animator's "isWalk" as it goes. Presentation only.
class VillagerWalk : public engine::Behaviour {
  public:
    std::vector<engine::Vec3> waypoints;
    float speed = 1.1f;
    int next = 0;  // the waypoint walked to

    static constexpr const char* kWalkBool = "isWalk";

    void Update() override;
};

// Moves the figure's `body` off its rest position by the playing state: a bob, a sway or a lift
// per action, so an action shows although no mesh animates. Presentation only.
class PeopleMotion : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> body;
    engine::Vec3 rest{};

    void Awake() override;
    void Update() override;

    // The offset of a state at `t` seconds into it (zero for idle, walking and unknown states).
    static engine::Vec3 Offset(std::string_view state, float t);
};

}  // namespace legion
