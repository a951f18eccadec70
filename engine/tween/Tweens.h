// Tweens: helpers that create tweens of transforms and of any value, and the system that runs them.
//
// Every helper returns the new tween (never null), already running: it updates in the tween pass
// after LateUpdate of the frame it was created in, on game time unless SetUpdate(true). Start
// values are read when the tween starts (after its delay). Transform helpers use the transform as
// target, so Tweens::Kill(transform) stops them, and they stop silently when it is destroyed.
// A negative duration counts as zero: the tween ends with its end value on its first update.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// How a rotation tween turns.
enum class RotateMode {
    Fast,           // the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  // interpolates the Euler angles, so an end of (0, 720, 0) turns twice
    LocalAxisAdd,   // adds the given Euler angles to the start, turning all of the way
};

class Tweens {
  public:
    // Position: world, local, one world or local axis.
    static TweenPtr Move(Transform* t, Vec3 end, float duration);
    static TweenPtr LocalMove(Transform* t, Vec3 end, float duration);
    static TweenPtr MoveX(Transform* t, float end, float duration);
    static TweenPtr MoveY(Transform* t, float end, float duration);
    static TweenPtr MoveZ(Transform* t, float end, float duration);
    static TweenPtr LocalMoveX(Transform* t, float end, float duration);
    static TweenPtr LocalMoveY(Transform* t, float end, float duration);
    static TweenPtr LocalMoveZ(Transform* t, float end, float duration);
    // Jumps `numJumps` parabolic hops of `jumpHeight` (world units above the straight path) to the
    // world end position. The ease applies to the travel; the hops are spread evenly over time.
    static TweenPtr Jump(Transform* t, Vec3 end, float jumpHeight, int numJumps, float duration);
    static TweenPtr LocalJump(Transform* t, Vec3 end, float jumpHeight, int numJumps, float duration);
    // Rotation to Euler angles in degrees, world or local.
    static TweenPtr Rotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenPtr LocalRotate(Transform* t, Vec3 endEuler, float duration,
                                RotateMode mode = RotateMode::Fast);
    static TweenPtr RotateQuaternion(Transform* t, Quat end, float duration);
    // Local scale.
    static TweenPtr Scale(Transform* t, Vec3 end, float duration);
    static TweenPtr Scale(Transform* t, float end, float duration) {
        return Scale(t, Vec3{end, end, end}, duration);
    }
    // Shakes the local scale by up to `punch` and returns exactly to the start scale. vibrato is the
    // number of swings over the duration; elasticity (0-1) how far swings go back past the start.
    static TweenPtr PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static TweenPtr PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);

    // Any value through a getter and a setter. The getter is read once, when the tween starts. The
    // functions may capture raw pointers only when a target keeps the tween from outliving them.
    static TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration);
    static TweenPtr To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                       float duration);
    static TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                       float duration);
    // The same with a target: killed by Kill(target) and stopped silently once the target is destroyed.
    static TweenPtr ToFloat(const Object* target, std::function<float()> getter,
                            std::function<void(float)> setter, float end, float duration);
    static TweenPtr ToVec3(const Object* target, std::function<Vec3()> getter,
                           std::function<void(Vec3)> setter, Vec3 end, float duration);
    static TweenPtr ToColor(const Object* target, std::function<Color()> getter,
                            std::function<void(Color)> setter, Color end, float duration);
    // A timer: no value, only the delay-free duration and OnComplete (a tween-clock wait).
    static TweenPtr Delay(float duration);

    // Stops every active tween of the target. Without `complete` nothing more happens to them (no
    // final value, no OnComplete); with it each jumps to its final value and completes. Returns the
    // number stopped. Safe inside tween callbacks.
    static int Kill(const void* target, bool complete = false);
    // Objects are keyed by their Object address, so any pointer to a component finds its tweens.
    static int Kill(const Object* target, bool complete = false) {
        return Kill(static_cast<const void*>(target), complete);
    }
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    static bool IsTweening(const Object* target) { return IsTweening(static_cast<const void*>(target)); }
    // Tweens running now (for diagnostics and tests).
    static int ActiveCount();
};

}  // namespace engine
