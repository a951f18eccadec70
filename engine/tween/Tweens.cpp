// Tween helpers and the per-engine tween system (LateUpdate phase).
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Runs every tween made by the helpers below and builds those tweens from pairs of closures. A
// helper makes a start value shared by both closures: the first fills it when the delay is over,
// the second blends from it to the end value and writes the result. Add ties the tween to its
// target and puts it in the list of the current engine's system, created on first use. Step then
// advances the list once per LateUpdate and drops ended tweens only after the pass, so indices
// stay valid while callbacks run.
struct TweenSystem {
    std::vector<TweenPtr> tweens;

    void Step() {
        const double game = Time::deltaTime();
        const double real = Time::unscaledDeltaTime();
        // Callbacks may add tweens (they wait for the next pass) or kill any tween (flagged, skipped).
        const size_t n = tweens.size();
        for (size_t i = 0; i < n; ++i) {
            // A copy, not a reference: a callback that adds a tween can reallocate the vector
            // while this one is still running.
            TweenPtr t = tweens[i];
            t->Advance(t->isUnscaled() ? real : game);
        }
        // Paused and delayed tweens count as active and stay in the list.
        std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive(); });
    }
};

// The system lives in the current engine's system list; the weak handle expires with that engine.
std::weak_ptr<TweenSystem> g_system;

TweenSystem* System() {
    if (auto s = g_system.lock()) return s.get();
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto s = std::make_shared<TweenSystem>();
    g_system = s;
    // The lambda's copy of s is the owning reference. Without it the system would die on return,
    // since g_system is weak, and the raw pointer would dangle.
    e->AddSystem(SystemPhase::LateUpdate, 0, [s] { s->Step(); });
    return s.get();
}

TweenPtr Add(TweenPtr t, const Object* target) {
    if (target) {
        // The target is set both as kill key and as guard. A caller may later replace the key with
        // SetTarget, and the tween still stops when this object is destroyed.
        t->SetTarget(target);
        t->Guard(target);
    }
    if (TweenSystem* s = System()) {
        s->tweens.push_back(t);
    } else {
        Debug::LogError("tween created without an engine; it will not run");
        // Killed rather than null, so the caller can go on chaining settings.
        t->Kill();
    }
    return t;
}

// A tween of a transform that reads as none: created killed, so callers can still chain settings.
TweenPtr Dead(const char* what) {
    Debug::LogWarning("{} tween of a missing transform ignored", what);
    // Empty functions are fine here because Tween tests begin and apply before calling them. The
    // tween is not added to the system.
    auto t = std::make_shared<Tween>(0.0f, nullptr, nullptr);
    t->Kill();
    return t;
}

template <class V, class Lerp>
TweenPtr Value(const Object* target, std::function<V()> get, std::function<void(V)> set, V end,
               float duration, Lerp lerp) {
    // The two closures are stored separately, so the start value lives in a shared cell that one
    // writes and the other reads.
    auto start = std::make_shared<V>();
    auto t = std::make_shared<Tween>(
        duration, [start, get] { *start = get ? get() : V{}; },
        [start, set, end, lerp](float e, float) {
            // With start 2, end 10 and eased progress 0.25, a float tween sets 4.
            if (set) set(lerp(*start, end, e));
        });
    return Add(std::move(t), target);
}

float LerpF(float a, float b, float e) {
    // Not clamped, so overshooting eases pass the end: from 0 to 10 at 1.1 gives 11.
    return a + (b - a) * e;
}
Vec3 LerpV(Vec3 a, Vec3 b, float e) {
    return Vec3::LerpUnclamped(a, b, e);
}
Color LerpC(Color a, Color b, float e) {
    // Channels, alpha included, are not clamped either, so OutBack can push one past its end value
    // for a moment.
    return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}

// Vec3 tweens of a transform property.
TweenPtr TransformVec(Transform* t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), Vec3 end,
                      float duration) {
    // The lambdas hold the raw transform pointer. Passing t as target as well ties the tween to
    // its life, so Advance stops before they would touch a destroyed transform.
    return Value<Vec3>(
        t, [t, get] { return (t->*get)(); }, [t, set](Vec3 v) { (t->*set)(v); }, end, duration, LerpV);
}

// One axis (0 x, 1 y, 2 z) of a transform property; the other axes stay as they are each frame.
TweenPtr TransformAxis(Transform* t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), int axis,
                       float end, float duration) {
    // Returns a reference so the same selector serves for reading the start and for writing the
    // new value.
    auto component = [axis](Vec3& v) -> float& { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    return Value<float>(
        t,
        [t, get, component] {
            Vec3 v = (t->*get)();
            return component(v);
        },
        [t, get, set, component](float f) {
            // The property is read afresh on each update and only one axis is replaced. This lets
            // MoveX and MoveY run on one transform together, whereas two tweens of the full vector
            // would overwrite each other.
            Vec3 v = (t->*get)();
            component(v) = f;
            (t->*set)(v);
        },
        end, duration, LerpF);
}

}  // namespace

TweenPtr Tweens::Move(Transform* t, Vec3 end, float d) {
    // The null test must come first, since the closures call through t without checking. The other
    // transform helpers follow the same pattern.
    if (!t) return Dead("Move");
    return TransformVec(t, &Transform::position, &Transform::SetPosition, end, d);
}
TweenPtr Tweens::LocalMove(Transform* t, Vec3 end, float d) {
    if (!t) return Dead("LocalMove");
    // Getter and setter must belong to the same property; mixing local and world would blend from
    // a start in the wrong space.
    return TransformVec(t, &Transform::localPosition, &Transform::SetLocalPosition, end, d);
}
TweenPtr Tweens::MoveX(Transform* t, float end, float d) {
    if (!t) return Dead("MoveX");
    return TransformAxis(t, &Transform::position, &Transform::SetPosition, 0, end, d);
}
TweenPtr Tweens::MoveY(Transform* t, float end, float d) {
    if (!t) return Dead("MoveY");
    return TransformAxis(t, &Transform::position, &Transform::SetPosition, 1, end, d);
}
TweenPtr Tweens::MoveZ(Transform* t, float end, float d) {
    if (!t) return Dead("MoveZ");
    return TransformAxis(t, &Transform::position, &Transform::SetPosition, 2, end, d);
}
TweenPtr Tweens::LocalMoveX(Transform* t, float end, float d) {
    if (!t) return Dead("LocalMoveX");
    return TransformAxis(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, end, d);
}
TweenPtr Tweens::LocalMoveY(Transform* t, float end, float d) {
    if (!t) return Dead("LocalMoveY");
    return TransformAxis(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, end, d);
}
TweenPtr Tweens::LocalMoveZ(Transform* t, float end, float d) {
    if (!t) return Dead("LocalMoveZ");
    return TransformAxis(t, &Transform::localPosition, &Transform::SetLocalPosition, 2, end, d);
}

namespace {

TweenPtr JumpOf(Transform* t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), Vec3 end,
                float height, int jumps, float duration) {
    // With zero jumps, hop would stay 0 and the arc would vanish, so at least one is made.
    if (jumps < 1) jumps = 1;
    auto start = std::make_shared<Vec3>();
    auto tw = std::make_shared<Tween>(
        duration, [t, get, start] { *start = (t->*get)(); },
        [t, set, start, end, height, jumps](float eased, float linear) {
            // Each hop is a parabola over an equal share of the linear time; 0 at both ends of a hop.
            float hop = linear * static_cast<float>(jumps);
            // The fractional part is the position within the current hop: linear 0.25 with two
            // jumps gives hop 0.5 and f 0.5, the top of the first hop.
            float f = hop - std::floor(hop);
            if (linear >= 1.0f) f = 0.0f;
            // The ease shapes only the travel. The arc follows linear time, so the hops take equal
            // time under any ease.
            Vec3 p = Vec3::LerpUnclamped(*start, end, eased);
            // 4 * f * (1 - f) peaks at 1 when f is 0.5, so each hop rises exactly height above the
            // travelled path.
            p.y += height * 4.0f * f * (1.0f - f);
            (t->*set)(p);
        });
    return Add(std::move(tw), t);
}

// Offset of a punch at eased progress e: swings that shrink to zero at the end.
float PunchWave(float e, int vibrato, float elasticity) {
    // Overshooting eases can pass 1, where 1 - e turns negative; the punch rests at zero there
    // instead.
    if (e >= 1.0f) return 0.0f;
    // vibrato counts half swings: with 10, e = 0.05 is the first peak and e = 0.15 the first
    // trough.
    float s = std::sin(e * static_cast<float>(vibrato) * kPi);
    // Scales only the swings against the punch direction; 0 removes them and 1 makes them as
    // strong as the forward ones before fading. With 0.5, the trough at e = 0.15 gives -0.5 * 0.85
    // = -0.425.
    if (s < 0) s *= elasticity;
    return s * (1.0f - e);
}

TweenPtr PunchOf(Transform* t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), Vec3 punch,
                 float duration, int vibrato, float elasticity) {
    // Zero would make the sine 0 throughout, and the punch would not move at all.
    if (vibrato < 1) vibrato = 1;
    elasticity = mathf::Clamp01(elasticity);
    auto start = std::make_shared<Vec3>();
    auto tw = std::make_shared<Tween>(
        duration, [t, get, start] { *start = (t->*get)(); },
        [t, set, start, punch, vibrato, elasticity](float eased, float) {
            (t->*set)(*start + punch * PunchWave(eased, vibrato, elasticity));
        });
    return Add(std::move(tw), t);
}

TweenPtr RotateOf(Transform* t, bool local, Vec3 endEuler, float duration, RotateMode mode) {
    struct State {
        Quat startQ;
        Vec3 startE;
    };
    auto st = std::make_shared<State>();
    auto tw = std::make_shared<Tween>(
        duration,
        [t, local, st] {
            st->startQ = local ? t->localRotation() : t->rotation();
            // Only FastBeyond360 uses these angles; the other modes blend from the quaternion.
            st->startE = st->startQ.EulerAngles();
        },
        [t, local, st, endEuler, mode](float e, float) {
            Quat q;
            switch (mode) {
                case RotateMode::Fast:
                    // Blends between orientations, so whole turns are lost: an end angle of 370
                    // degrees leads to the same place as 10.
                    q = Quat::Slerp(st->startQ, Quat::Euler(endEuler), e);
                    break;
                case RotateMode::FastBeyond360:
                    // Turns through the stored angles, so whole extra turns survive.
                    q = Quat::Euler(Vec3::LerpUnclamped(st->startE, endEuler, e));
                    break;
                case RotateMode::LocalAxisAdd:
                    // endEuler is an amount to add here, not a goal: 90 degrees at e = 0.5 applies
                    // 45 on top of the start rotation.
                    q = st->startQ * Quat::Euler(endEuler * e);
                    break;
            }
            // Must match the choice made when the start was captured, or the first update would
            // jump for a transform under a rotated parent.
            if (local) {
                t->SetLocalRotation(q);
            } else {
                t->SetRotation(q);
            }
        });
    return Add(std::move(tw), t);
}

}  // namespace

TweenPtr Tweens::Jump(Transform* t, Vec3 end, float h, int n, float d) {
    if (!t) return Dead("Jump");
    return JumpOf(t, &Transform::position, &Transform::SetPosition, end, h, n, d);
}
TweenPtr Tweens::LocalJump(Transform* t, Vec3 end, float h, int n, float d) {
    if (!t) return Dead("LocalJump");
    return JumpOf(t, &Transform::localPosition, &Transform::SetLocalPosition, end, h, n, d);
}
TweenPtr Tweens::Rotate(Transform* t, Vec3 endEuler, float d, RotateMode mode) {
    if (!t) return Dead("Rotate");
    // The flag picks world rotation here and local rotation in LocalRotate; it does not affect how
    // mode reads endEuler.
    return RotateOf(t, false, endEuler, d, mode);
}
TweenPtr Tweens::LocalRotate(Transform* t, Vec3 endEuler, float d, RotateMode mode) {
    if (!t) return Dead("LocalRotate");
    return RotateOf(t, true, endEuler, d, mode);
}
TweenPtr Tweens::RotateQuaternion(Transform* t, Quat end, float d) {
    if (!t) return Dead("RotateQuaternion");
    auto start = std::make_shared<Quat>();
    // Takes the goal as a quaternion and never goes through Euler angles, so it cannot make extra
    // whole turns.
    auto tw = std::make_shared<Tween>(
        d, [t, start] { *start = t->rotation(); },
        [t, start, end](float e, float) { t->SetRotation(Quat::Slerp(*start, end, e)); });
    return Add(std::move(tw), t);
}
TweenPtr Tweens::Scale(Transform* t, Vec3 end, float d) {
    if (!t) return Dead("Scale");
    return TransformVec(t, &Transform::localScale, &Transform::SetLocalScale, end, d);
}
TweenPtr Tweens::PunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Dead("PunchScale");
    return PunchOf(t, &Transform::localScale, &Transform::SetLocalScale, punch, d, vibrato, elasticity);
}
TweenPtr Tweens::PunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Dead("PunchPosition");
    return PunchOf(t, &Transform::localPosition, &Transform::SetLocalPosition, punch, d, vibrato, elasticity);
}

TweenPtr Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float d) {
    // No target means no kill key and no tie to any object. Whatever get and set capture must
    // outlive the tween, unless the caller adds SetTarget or kills it in time.
    return Value<float>(nullptr, std::move(get), std::move(set), end, d, LerpF);
}
TweenPtr Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float d) {
    return Value<Vec3>(nullptr, std::move(get), std::move(set), end, d, LerpV);
}
TweenPtr Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float d) {
    return Value<Color>(nullptr, std::move(get), std::move(set), end, d, LerpC);
}
TweenPtr Tweens::ToFloat(const Object* target, std::function<float()> get, std::function<void(float)> set,
                         float end, float d) {
    // Same tween as To, but it ends silently with the target and Kill(target) finds it. A null
    // target gives the behaviour of To.
    return Value<float>(target, std::move(get), std::move(set), end, d, LerpF);
}
TweenPtr Tweens::ToVec3(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                        Vec3 end, float d) {
    return Value<Vec3>(target, std::move(get), std::move(set), end, d, LerpV);
}
TweenPtr Tweens::ToColor(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                         Color end, float d) {
    return Value<Color>(target, std::move(get), std::move(set), end, d, LerpC);
}
TweenPtr Tweens::Delay(float d) {
    // d is the duration of a tween that sets nothing, not its delay setting, so OnComplete fires
    // after d seconds and SetLoops(3) waits three times as long.
    return Add(std::make_shared<Tween>(d, nullptr, nullptr), nullptr);
}

int Tweens::Kill(const void* target, bool complete) {
    TweenSystem* s = System();
    // Tweens without a target have a null key, so letting null through would match all of them.
    if (!s || !target) return 0;
    // Completing runs callbacks that may add or kill tweens: work on a snapshot.
    std::vector<TweenPtr> snapshot = s->tweens;
    int n = 0;
    for (auto& t : snapshot) {
        // Activity is tested at each visit, because the callbacks of an earlier tween may have
        // ended this one; such tweens are not counted.
        if (t->target() == target && t->IsActive()) {
            // Only changes the tween's state. It stays in the list until the next Step removes it.
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int Tweens::KillAll(bool complete) {
    TweenSystem* s = System();
    if (!s) return 0;
    // Tweens added by completion callbacks are not in the snapshot, so they survive this call.
    std::vector<TweenPtr> snapshot = s->tweens;
    int n = 0;
    for (auto& t : snapshot) {
        if (t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

bool Tweens::IsTweening(const void* target) {
    TweenSystem* s = System();
    if (!s || !target) return false;
    // Ended tweens can linger in the list until the next Step, hence the activity test. Paused and
    // delayed ones count as tweening.
    return std::any_of(s->tweens.begin(), s->tweens.end(),
                       [&](const TweenPtr& t) { return t->target() == target && t->IsActive(); });
}

int Tweens::ActiveCount() {
    TweenSystem* s = System();
    if (!s) return 0;
    // Counts instead of using the list size, which may still include tweens ended since the last
    // pass.
    return static_cast<int>(
        std::count_if(s->tweens.begin(), s->tweens.end(), [](const TweenPtr& t) { return t->IsActive(); }));
}

}  // namespace engine
