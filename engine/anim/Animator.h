// Animator: plays an AnimatorController's clips on an object and sends their events to its components.
//
// Clips run on game time scaled by `speed` and by the state's speed parameter; the animator system
// advances every animator after Update (and the frame's routines), before LateUpdate. An event fires
// exactly once each time playback passes its time (an event at 0 when the clip starts, events at the
// clip's end included), in time order, several in one frame when a frame passes several. Starting a
// state (a trigger, Play, a parameter that selects another default state, the return at a clip's end)
// drops the pending events of the clip that was playing; nothing fires while speed is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// Implemented by components that receive the clip events of an Animator on their object:
//   class AnimationContol : public Behaviour, public IAnimationEvents { ... };
// Every receiver on the object (in component order) gets every event; return true when the name
// was one of yours. An event no receiver takes is logged once per controller and name.
class IAnimationEvents {
  public:
    virtual ~IAnimationEvents() = default;
    virtual bool OnAnimationEvent(std::string_view functionName, int intParameter) = 0;
};

// A parameter name interned once per process (Animator::ParamId): every animator reads one id as the
// same name, so hot callers keep an id and skip the name lookup. The default id names no parameter.
struct AnimatorParamId {
    int value = -1;
};

class Animator : public Behaviour {
  public:
    // The id of a parameter name (made on first use; never changes).
    static AnimatorParamId ParamId(std::string_view name);

    Animator();
    Animator(const Animator& o);
    ~Animator() override;

    // Playback multiplier of every clip; 0 freezes clips and their events (negative counts as 0).
    float speed = 1.0f;

    // Replaces the controller: parameters take its defaults and its default state starts.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }

    // Enters the trigger's state at once, restarting it when it is already playing. On an inactive
    // or disabled animator the trigger waits until the animator next updates. Unknown names are
    // logged once and ignored.
    void SetTrigger(std::string_view name);
    // Forgets a trigger that is still waiting.
    void ResetTrigger(std::string_view name) {
        if (!pendingTriggers_.empty()) ForgetTrigger(name);
    }
    // Parameters by name or by id (the same parameter); unknown names read as 0 / false, and the
    // default id is ignored. A change that makes another default state the choice switches to it at
    // once while a default state plays (or when its rule interrupts).
    void SetBool(std::string_view name, bool value) { SetBool(ParamId(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(FindParamId(name)); }
    void SetFloat(std::string_view name, float value) { SetFloat(ParamId(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(FindParamId(name)); }
    // A value the parameter already holds changes nothing: in line, since walking bodies set theirs
    // every step.
    void SetBool(AnimatorParamId id, bool value) {
        const auto i = static_cast<size_t>(id.value);
        if (id.value >= 0 && i < bools_.size() && bools_[i].present && bools_[i].value == value) return;
        StoreBool(id, value);
    }
    bool GetBool(AnimatorParamId id) const {
        const auto i = static_cast<size_t>(id.value);
        return id.value >= 0 && i < bools_.size() && bools_[i].present && bools_[i].value;
    }
    void SetFloat(AnimatorParamId id, float value) {
        const auto i = static_cast<size_t>(id.value);
        if (id.value >= 0 && i < floats_.size() && floats_[i].present && floats_[i].value == value) return;
        StoreFloat(id, value);
    }
    float GetFloat(AnimatorParamId id) const {
        const auto i = static_cast<size_t>(id.value);
        return id.value >= 0 && i < floats_.size() && floats_[i].present ? floats_[i].value : 0.0f;
    }

    // Starts a state by name at a normalised time (0 = its start); events before that are skipped.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // The playing state ("" without a controller).
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    // The clip the playing state plays ("" without one).
    const std::string& currentClipName() const;
    // Loops completed plus the fraction of the current one (a held clip reads 1).
    float normalizedTime() const;
    // Seconds into the current clip, and its length.
    float stateTime() const { return static_cast<float>(time_); }
    float currentClipLength() const;
    // Length in seconds of a clip of the controller; 0 when unknown (logged).
    float GetClipLength(std::string_view clipName) const;

    // Advances playback by `gameSeconds` (before speed); run by the animator system, which visits
    // only animators that are active and enabled, in creation order.
    void Advance(float gameSeconds);
    // Creation order across the process.
    unsigned long long order() const { return order_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The id of a name already interned; the default id for a name never used.
    static AnimatorParamId FindParamId(std::string_view name);
    void ForgetTrigger(std::string_view name);
    void StoreBool(AnimatorParamId id, bool value);
    void StoreFloat(AnimatorParamId id, float value);
    // In line in the system's loop (Animator.cpp is its only caller).
    [[gnu::always_inline]] inline void AdvanceRunning(float gameSeconds);
    [[gnu::noinline]] void TakePendingTrigger();
    void EnterState(const AnimatorState* state, float normalizedTime);
    void StartDefault();
    const DefaultStateRule* ChosenRule() const;
    const AnimatorState* DefaultState() const;
    void FollowParameters();
    float Rate() const;
    // Out of line: the system's loop keeps only the clock-only case of AdvanceRunning.
    [[gnu::noinline]] void AdvanceClip(double seconds);
    void Fire(const AnimationEvent& e, const AnimatorController& controller);
    bool StillPlaying(uint64_t serial) const;
    void KeepHorizon();
    void WarnOnce(const std::string& what);
    // Joins or leaves the animator system's list.
    void Join();
    void Leave();

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;
    const AnimationClip* clip_ = nullptr;
    double time_ = 0;
    int loops_ = 0;
    size_t nextEvent_ = 0;
    // The clip time short of which a step only moves the clock: the next event's time or the clip's
    // length, whichever comes first. Kept by KeepHorizon whenever the clip or its next event changes.
    double horizon_ = 0;
    bool ended_ = false;  // a held clip past its end
    uint64_t serial_ = 0;
    // Parameters by id; `present` tells a parameter set to its zero value from one never set.
    template <class T>
    struct Slot {
        T value{};
        bool present = false;
    };
    std::vector<Slot<float>> floats_;
    std::vector<Slot<bool>> bools_;
    // The playing state's speed parameter, found when the state starts.
    AnimatorParamId speedId_;
    std::vector<std::string> pendingTriggers_;
    std::vector<std::string> warned_;
    unsigned long long order_;
    bool listed_ = false;
    // The event receivers on this object, kept while its component list is unchanged; the component
    // of each (null for a receiver that is not one) tells a destroyed receiver. A copy (an animator
    // cloned onto another object) starts without them.
    struct Receiver {
        IAnimationEvents* events;
        Component* component;
    };
    struct Receivers {
        std::vector<Receiver> list;
        uint32_t version = 0;
        bool known = false;
        int firing = 0;  // depth of Fire calls in progress (a handler may advance this animator again)
        Receivers() = default;
        Receivers(const Receivers&) {}
        Receivers& operator=(const Receivers&) {
            known = false;
            return *this;
        }
    };
    Receivers receivers_;
};

}  // namespace engine
