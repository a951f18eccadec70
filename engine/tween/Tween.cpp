// Tween timing: delay, loops, yoyo, completion and target lifetime.
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {

namespace {
// Float frame times summed in double still miss exact boundaries by a hair; this much counts as there.
constexpr double kEpsilon = 1e-6;
}  // namespace

Tween::Tween(float duration, std::function<void()> begin, ApplyFn apply)
    : duration_(duration > 0 && std::isfinite(duration) ? duration : 0.0f),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0.0;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::SetTarget(const Object* target) {
    targetKey_ = target;
    targetLife_ = target ? target->life() : nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(const void* key) {
    // The key is only compared, never dereferenced. Clearing targetLife_ unties the tween from an
    // earlier Object target, but a tie made by Guard stays.
    targetKey_ = key;
    targetLife_.reset();
    return shared_from_this();
}

void Tween::Guard(const Object* object) {
    // Holding the shared Lifetime keeps its alive flag readable after the object itself is gone.
    guardLife_ = object ? object->life() : nullptr;
}

bool Tween::Guarded() const {
    return (!targetLife_ || targetLife_->alive) && (!guardLife_ || guardLife_->alive);
}

bool Tween::IsActive() const {
    return !killed_ && !completed_ && Guarded();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        Finish();
        return;
    }
    killed_ = true;
}

void Tween::Begin() {
    begun_ = true;
    if (begin_) begin_();
}

void Tween::ApplyRaw(float raw) {
    if (apply_) apply_(EaseValue(ease_, raw), raw);
}

void Tween::Finish() {
    // A tween completed during its delay has no start value yet, so it is captured now.
    if (!begun_) Begin();
    if (!Guarded()) return;
    // A yoyo that ends on a backward loop ends at the start value.
    bool backward = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    ApplyRaw(backward ? 0.0f : 1.0f);
    // Set before the callbacks, so a Kill or Complete called from one of them returns without
    // finishing twice.
    completed_ = true;
    loopsDone_ = loops_ > 0 ? loops_ : loopsDone_;
    if (onUpdate_) onUpdate_();
    if (onComplete_) {
        auto cb = std::move(onComplete_);  // the callback may drop the last reference to this tween
        cb();
    }
}

bool Tween::Advance(double seconds) {
    if (!IsActive()) return false;
    // A paused tween reports true to stay alive; negative and NaN steps are ignored.
    if (paused_ || !(seconds >= 0)) return true;
    if (delay_ > 0) {
        delay_ -= seconds;
        if (delay_ > kEpsilon) return true;
        // Time left over from the delay goes into the motion: a delay of 0.25 and a step of 0.5
        // play 0.25 seconds.
        seconds = -delay_;
        delay_ = 0;
    }
    if (!begun_) Begin();
    if (!Guarded()) return false;
    if (duration_ <= 0) {
        Finish();
        return false;
    }
    elapsed_ += seconds;
    // One long step may cross several loops: with duration 1 and endless loops, 2.5 seconds count
    // two loops and leave 0.5.
    while (elapsed_ + kEpsilon >= duration_) {
        if (loops_ > 0 && loopsDone_ + 1 >= loops_) {
            Finish();
            return false;
        }
        // The tolerance can end a loop slightly early, and max keeps the remainder from going
        // negative.
        elapsed_ = std::max(0.0, elapsed_ - duration_);
        loopsDone_++;
    }
    float raw = static_cast<float>(elapsed_ / duration_);
    // Odd loop counts run backward, so 0.25 into the second loop gives raw 0.75.
    if (loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1) raw = 1.0f - raw;
    ApplyRaw(raw);
    // Setting the value may have killed the tween or destroyed its target, so this is checked
    // again.
    if (onUpdate_ && IsActive()) onUpdate_();
    return IsActive();
}

}  // namespace engine
