// VillagerWalk and PeopleMotion: the walk round the waypoints and the per-action offsets.
#include "game/flow/VillagerWalk.h"

#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/TownLook.h"

namespace legion {

namespace {

// Moves town figures each frame, but only while the town is in view. One component steps its
// object from waypoint to waypoint, and Walkable halts it whenever the animator plays another
// state. The other places the body at its rest position plus an offset computed from the state's
// name and time. The two touch different transforms when body is a child, so the walk and the
// action motion add up.
bool Walkable(const engine::Animator* anim) {
    if (!anim || !anim->runtimeAnimatorController()) return true;
    const std::string& state = anim->currentStateName();
    return state == "Idle" || state == "Walk";
}

}  // namespace

void VillagerWalk::Update() {
    if (!TownSight::Shown()) return;  // it walks on from where it stood when the town comes into view
    auto* anim = GetComponent<engine::Animator>();
    if (waypoints.empty()) return;
    // The list can be replaced by a shorter one at run time, so a stale index restarts at the
    // first waypoint.
    if (next < 0 || static_cast<size_t>(next) >= waypoints.size()) next = 0;
    bool walking = Walkable(anim);
    if (walking) {
        engine::Transform* t = transform();
        engine::Vec3 at = t->localPosition();
        engine::Vec3 to = waypoints[static_cast<size_t>(next)];
        engine::Vec3 moved = engine::Vec3::MoveTowards(at, to, speed * engine::Time::deltaTime());
        engine::Vec3 dir = to - at;
        // Height is dropped so the figure turns without tilting, and a near-zero direction is
        // skipped because it gives no heading.
        if (dir.SqrMagnitude() > 1e-6f) t->SetLocalRotation(engine::Quat::LookRotation({dir.x, 0, dir.z}));
        t->SetLocalPosition(moved);
        // MoveTowards stops at the target instead of passing it, so this test succeeds on arrival;
        // with 4 waypoints, index 3 wraps to 0.
        if ((moved - to).SqrMagnitude() < 1e-6f) next = (next + 1) % static_cast<int>(waypoints.size());
    }
    if (anim) anim->SetBool(kWalkBool, walking);
}

void PeopleMotion::Awake() {
    if (engine::Transform* b = body.get()) rest = b->localPosition();
}

void PeopleMotion::Update() {
    if (!TownSight::Shown()) return;
    engine::Transform* b = body.get();
    auto* anim = GetComponent<engine::Animator>();
    if (!b || !anim) return;
    // The offset is added to the stored rest position, not to the current one, so it never
    // accumulates.
    b->SetLocalPosition(rest + Offset(anim->currentStateName(), anim->stateTime()));
}

engine::Vec3 PeopleMotion::Offset(std::string_view state, float t) {
    constexpr float kTau = 2 * engine::kPi;
    // fabs folds the sine's lower half up, giving two peaks per cycle: 1.6 Hz shows as 3.2 bobs a
    // second.
    auto bob = [t, kTau](float amplitude, float hz) {
        return amplitude * std::fabs(std::sin(kTau * hz * t));
    };
    auto wave = [t, kTau](float amplitude, float hz) { return amplitude * std::sin(kTau * hz * t); };
    // Tool work: a quick up-and-down.
    for (std::string_view s : {"Digging", "Hammer", "Sawing", "Wood", "Farming", "Chop"}) {
        if (state == s) return {0, bob(0.18f, 1.6f), 0};
    }
    // Arms and music: a small fast bob.
    for (std::string_view s : {"Strumming", "Wave Hand", "Clapping", "UpHand", "Nod Head"}) {
        if (state == s) return {0, bob(0.08f, 2.5f), 0};
    }
    if (state == "Dance1" || state == "Dance2") return {wave(0.22f, 1.2f), bob(0.12f, 2.4f), 0};
    if (state == "Flying" || state == "Fly2" || state == "Fly3") return {0, 0.45f + wave(0.1f, 0.6f), 0};
    if (state == "LookAround") return {wave(0.1f, 0.4f), 0, 0};
    if (state == "Sit") return {0, -0.3f, 0};
    if (state == "Relex" || state == "Relex2") return {0, -0.12f + wave(0.03f, 0.3f), 0};
    // The gestures between actions: a hop.
    if (state == "Cheer" || state == "Stretch" || state == "Shrug") return {0, bob(0.25f, 1.0f), 0};
    return {};
}

}  // namespace legion
