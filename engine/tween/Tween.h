// Tween: one running interpolation with its settings (ease, delay, loops, clock, callbacks, target).
//
//   Tweens::Move(transform(), {0, 2, 0}, 0.5f)->SetEase(Ease::OutBack)->OnComplete([this] { Land(); });
//
// Tweens are created by the helpers in Tweens.h and run by the tween system after LateUpdate. The
// system owns every running tween; a caller may keep the returned pointer to query or kill it later
// (a finished or killed tween stays valid as an object but is no longer active). Settings are read
// when the tween next updates, so set them right after creating it.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // each loop runs from the start value to the end value
    Yoyo,     // every second loop runs back from the end value to the start value
};

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    // begin captures the start value (called once, when the delay is over); apply sets the value
    // for an eased progress (0 = start, 1 = end, may overshoot) and also gets the linear progress
    // (0-1, run backward on yoyo loops) for motions that follow time itself. Built by the helpers.
    using ApplyFn = std::function<void(float eased, float linear)>;
    Tween(float duration, std::function<void()> begin, ApplyFn apply);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Fluent settings; each returns this tween, so chains can be kept: TweenPtr t = ...->SetLoops(-1).
    TweenPtr SetEase(Ease ease);
    // Seconds (on the tween's clock) before the tween starts; zero or negative means none.
    TweenPtr SetDelay(float seconds);
    // Total number of loops (-1: for ever; 0 or 1: once).
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real (unscaled) time, so it runs at time scale 0; false (default): game time.
    TweenPtr SetUpdate(bool unscaledTime);
    // Called once after the final value is set; not called when the tween is killed.
    TweenPtr OnComplete(std::function<void()> callback);
    // Called after every update of the value.
    TweenPtr OnUpdate(std::function<void()> callback);
    // The key Tweens::Kill finds this tween by. An Object target also ties the tween's life to it:
    // once the object is destroyed the tween stops silently.
    TweenPtr SetTarget(const Object* target);
    TweenPtr SetTarget(const void* key);

    // Stops the tween. With complete, the final value is set and OnComplete runs first.
    void Kill(bool complete = false);
    // Jumps to the final value (of the last loop), runs OnComplete and ends the tween.
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // True until the tween completes, is killed, or its target is destroyed.
    bool IsActive() const;
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsComplete() const { return completed_; }
    float Duration() const { return duration_; }
    // Seconds played in the current loop (0 while delayed).
    float Elapsed() const { return static_cast<float>(elapsed_); }
    int CompletedLoops() const { return loopsDone_; }
    bool isUnscaled() const { return unscaled_; }
    Ease ease() const { return ease_; }
    const void* target() const { return targetKey_; }

    // Ties the tween to an object without making it the kill key (used by the helpers).
    void Guard(const Object* object);
    // Advances by `seconds` on the tween's clock; false once the tween has ended. Run by the system.
    bool Advance(double seconds);

  private:
    void Begin();
    void ApplyRaw(float raw);
    void Finish();
    bool Guarded() const;

    float duration_;
    std::function<void()> begin_;
    ApplyFn apply_;
    std::function<void()> onComplete_, onUpdate_;
    Ease ease_ = kDefaultEase;
    double delay_ = 0;
    double elapsed_ = 0;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool paused_ = false;
    bool begun_ = false;
    bool killed_ = false;
    bool completed_ = false;
    const void* targetKey_ = nullptr;
    std::shared_ptr<Lifetime> targetLife_, guardLife_;
};

}  // namespace engine
