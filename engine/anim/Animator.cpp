// Animator playback, event dispatch and the animator system (Update phase).
#include "engine/anim/Animator.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr double kEpsilon = 1e-6;
// A frame never runs more loops than this of one clip (a tiny clip at a huge speed).
constexpr int kMaxLoopsPerFrame = 64;

// Animators that are active and enabled (OnEnable ran, OnDisable has not since), in creation order.
// Inactive ones (most are templates) are never visited. Handlers change the list while a pass runs.
// Each with its creation order, so that a pass reads the list alone to keep its place.
struct Listed {
    Animator* animator;
    unsigned long long order;
};
struct ActiveList {
    std::vector<Listed> list;
    unsigned long long version = 0;  // moves with every insertion and removal
    unsigned long long nextOrder = 1;
};
ActiveList& Active() {
    static ActiveList a;
    return a;
}

void StepAnimators() {
    auto& act = Active();
    const float dt = Time::deltaTime();
    // Animators created from here on (appended) wait for the next pass. After a handler changed the
    // list, the pass goes on from the first animator made after the last one advanced.
    const unsigned long long newFrom = act.nextOrder;
    unsigned long long last = 0, seen = act.version;
    for (size_t i = 0;; ++i) {
        if (act.version != seen) {
            seen = act.version;
            i = static_cast<size_t>(
                std::upper_bound(act.list.begin(), act.list.end(), last,
                                 [](unsigned long long s, const Listed& e) { return s < e.order; }) -
                act.list.begin());
        }
        if (i >= act.list.size()) break;
        const Listed e = act.list[i];
        if (e.order >= newFrom) break;
        last = e.order;
        e.animator->Advance(dt);
    }
}

// The system lives in the current engine's system list; the token expires with that engine.
void EnsureSystem() {
    static std::weak_ptr<int> token;
    if (!token.expired()) return;
    Engine* e = Engine::Current();
    if (!e) return;
    auto t = std::make_shared<int>(0);
    token = t;
    e->AddSystem(SystemPhase::Update, 0, [t] { StepAnimators(); });
}

bool Running(const Animator& a) {
    return a.isActiveAndEnabled();
}

// Interned parameter names, main thread only like the animators.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ParamIdTable = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
ParamIdTable& ParamIds() {
    static ParamIdTable ids;
    return ids;
}

template <class Slots>
auto& SlotFor(Slots& slots, AnimatorParamId id) {
    const auto i = static_cast<size_t>(id.value);
    if (i >= slots.size()) slots.resize(i + 1);
    return slots[i];
}

// Sets a slot; true when the value changed or the parameter was new (the old name-keyed rule).
template <class Slots, class T>
bool Store(Slots& slots, AnimatorParamId id, T value) {
    if (id.value < 0) return false;
    auto& slot = SlotFor(slots, id);
    if (slot.present && slot.value == value) return false;
    slot.present = true;
    slot.value = value;
    return true;
}

}  // namespace

AnimatorParamId Animator::ParamId(std::string_view name) {
    auto& ids = ParamIds();
    if (auto it = ids.find(name); it != ids.end()) return {it->second};
    const int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    return {id};
}

AnimatorParamId Animator::FindParamId(std::string_view name) {
    const auto& ids = ParamIds();
    auto it = ids.find(name);
    return it != ids.end() ? AnimatorParamId{it->second} : AnimatorParamId{};
}

Animator::Animator() : order_(Active().nextOrder++) {
    EnsureSystem();
}

Animator::Animator(const Animator& o)
    : Behaviour(o),
      speed(o.speed),
      controller_(o.controller_),
      state_(o.state_),
      clip_(o.clip_),
      time_(o.time_),
      loops_(o.loops_),
      nextEvent_(o.nextEvent_),
      horizon_(o.horizon_),
      ended_(o.ended_),
      floats_(o.floats_),
      bools_(o.bools_),
      speedId_(o.speedId_),
      pendingTriggers_(o.pendingTriggers_),
      order_(Active().nextOrder++) {
    EnsureSystem();
}

Animator::~Animator() {
    Leave();
}

void Animator::Join() {
    if (listed_) return;
    auto& act = Active();
    act.list.insert(std::upper_bound(act.list.begin(), act.list.end(), order_,
                                     [](unsigned long long s, const Listed& e) { return s < e.order; }),
                    Listed{this, order_});
    ++act.version;
    listed_ = true;
}

void Animator::Leave() {
    if (!listed_) return;
    auto& act = Active();
    auto it = std::lower_bound(act.list.begin(), act.list.end(), order_,
                               [](const Listed& e, unsigned long long s) { return e.order < s; });
    if (it != act.list.end() && it->animator == this) act.list.erase(it);
    ++act.version;
    listed_ = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    speedId_ = {};
    floats_.clear();
    bools_.clear();
    pendingTriggers_.clear();
    state_ = nullptr;
    clip_ = nullptr;
    ++serial_;
    if (!controller_) return;
    for (auto& p : controller_->parameters) {
        if (p.type == AnimatorParameterType::Float) {
            SlotFor(floats_, ParamId(p.name)) = {p.defaultFloat, true};
        } else {
            SlotFor(bools_, ParamId(p.name)) = {p.defaultBool, true};
        }
    }
    StartDefault();
}

void Animator::OnEnable() {
    Join();
    // A re-activated object starts over in its default state (parameters are kept).
    if (controller_) StartDefault();
}

void Animator::OnDisable() {
    Leave();
}

const DefaultStateRule* Animator::ChosenRule() const {
    if (!controller_) return nullptr;
    for (const DefaultStateRule& r : controller_->defaultStates) {
        bool holds = std::all_of(r.when.begin(), r.when.end(), [this](const AnimatorCondition& c) {
            const AnimatorParamId id =
                c.parameterId >= 0 ? AnimatorParamId{c.parameterId} : FindParamId(c.parameter);
            if (c.type == AnimatorParameterType::Bool) return GetBool(id) == c.is;
            float v = GetFloat(id);
            return c.above ? v > c.threshold : v < c.threshold;
        });
        if (holds) return &r;
    }
    return nullptr;
}

const AnimatorState* Animator::DefaultState() const {
    const DefaultStateRule* r = ChosenRule();
    return r ? controller_->StateOf(*r) : nullptr;
}

void Animator::FollowParameters() {
    if (!controller_ || !state_) return;
    const DefaultStateRule* r = ChosenRule();
    if (!r) return;
    const AnimatorState* chosen = controller_->StateOf(*r);
    if (chosen == state_) return;
    // Default states follow their parameters at once; triggered states only yield to interrupts.
    if (controller_->IsDefaultState(state_->name) || r->interrupt) EnterState(chosen, 0.0f);
}

void Animator::StartDefault() {
    EnterState(DefaultState(), 0.0f);
}

void Animator::EnterState(const AnimatorState* state, float normalizedTime) {
    ++serial_;  // drops the pending events of the clip that was playing
    state_ = state;
    speedId_ = {};
    if (state && !state->speedParameter.empty()) {
        speedId_ = state->speedParameterId >= 0 ? AnimatorParamId{state->speedParameterId}
                                                : ParamId(state->speedParameter);
    }
    clip_ = state ? controller_->ClipOf(*state) : nullptr;
    loops_ = 0;
    ended_ = false;
    time_ = clip_ ? std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0) * clip_->length : 0.0;
    nextEvent_ = 0;
    if (clip_ && time_ > 0) {
        while (nextEvent_ < clip_->events.size() && clip_->events[nextEvent_].time + kEpsilon < time_)
            ++nextEvent_;
    }
    KeepHorizon();
}

void Animator::KeepHorizon() {
    if (!clip_) return;
    double h = clip_->length;
    if (nextEvent_ < clip_->events.size()) {
        // An event time that is not a number never fires (AdvanceClip's `time <= end` fails): it
        // leaves the length.
        const double e = clip_->events[nextEvent_].time;
        if (e < h) h = e;
    }
    horizon_ = h;
}

void Animator::SetTrigger(std::string_view name) {
    if (!controller_) {
        WarnOnce(fmt::format("trigger \"{}\" set on an animator without a controller", name));
        return;
    }
    const AnimatorState* s = controller_->StateForTrigger(name);
    if (!s) {
        WarnOnce(fmt::format("controller \"{}\" has no trigger \"{}\"", controller_->name, name));
        return;
    }
    if (isActiveAndEnabled()) {
        EnterState(s, 0.0f);
        return;
    }
    if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end()) {
        pendingTriggers_.emplace_back(name);
    }
}

void Animator::ForgetTrigger(std::string_view name) {
    std::erase(pendingTriggers_, name);
}

void Animator::StoreBool(AnimatorParamId id, bool value) {
    if (Store(bools_, id, value)) FollowParameters();
}

void Animator::StoreFloat(AnimatorParamId id, float value) {
    if (Store(floats_, id, value)) FollowParameters();
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!s) {
        WarnOnce(fmt::format("Play: no state \"{}\"", stateName));
        return;
    }
    EnterState(s, normalizedTime);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state_ ? state_->name : none;
}

const std::string& Animator::currentClipName() const {
    static const std::string none;
    return clip_ ? clip_->name : none;
}

float Animator::normalizedTime() const {
    if (!clip_) return 0;
    if (clip_->length <= 0) return ended_ ? 1.0f : 0.0f;
    return static_cast<float>(loops_ + time_ / clip_->length);
}

float Animator::currentClipLength() const {
    return clip_ ? clip_->length : 0.0f;
}

float Animator::GetClipLength(std::string_view clipName) const {
    if (!controller_) {
        Debug::LogWarning("GetClipLength(\"{}\") on an animator without a controller", clipName);
        return 0;
    }
    return controller_->GetClipLength(clipName);
}

float Animator::Rate() const {
    if (!state_) return 0;
    float r = std::max(speed, 0.0f) * state_->speed;
    if (!state_->speedParameter.empty()) r *= std::max(GetFloat(speedId_), 0.0f);
    return r;
}

void Animator::AdvanceRunning(float gameSeconds) {
    if (!pendingTriggers_.empty()) TakePendingTrigger();
    const double step = static_cast<double>(gameSeconds) * Rate();
    if (!(step > 0) || !clip_ || ended_) return;
    // Most frames neither reach an event nor the clip's end: only the clock moves. The test is
    // AdvanceClip's own first pass (there `end` is `t` while `t` is short of the length), against the
    // nearer of the two.
    const double t = time_ + step;
    if (t + kEpsilon < horizon_) {
        time_ = t;
        return;
    }
    AdvanceClip(step);
}

void Animator::Advance(float gameSeconds) {
    // With AdvanceRunning's clock-only case, this sits in the system's loop: most frames end there.
    if (controller_ && Running(*this)) AdvanceRunning(gameSeconds);
}

void Animator::TakePendingTrigger() {
    // The last trigger set wins; earlier ones would have been replaced at once anyway.
    const AnimatorState* s = controller_->StateForTrigger(pendingTriggers_.back());
    pendingTriggers_.clear();
    if (s) EnterState(s, 0.0f);
}

bool Animator::StillPlaying(uint64_t serial) const {
    return serial == serial_ && Running(*this);
}

void Animator::AdvanceClip(double seconds) {
    if (!clip_ || ended_) return;
    // Handlers may replace the controller; this copy, taken before the first one runs, keeps the
    // clip being read alive.
    std::shared_ptr<const AnimatorController> keep;
    const uint64_t serial = serial_;
    const AnimationClip& clip = *clip_;
    double t = time_ + seconds;
    for (int loop = 0;; ++loop) {
        double end = std::min(t, static_cast<double>(clip.length));
        while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time <= end + kEpsilon) {
            const AnimationEvent& e = clip.events[nextEvent_++];
            KeepHorizon();  // a handler may advance this animator again
            if (!keep) keep = controller_;
            Fire(e, *keep);
            if (!StillPlaying(serial)) return;  // a handler started another state or removed us
        }
        if (t + kEpsilon < clip.length) {
            time_ = t;
            return;
        }
        if (clip.loop && loop < kMaxLoopsPerFrame) {
            t = std::max(0.0, t - clip.length);
            loops_++;
            nextEvent_ = 0;
            KeepHorizon();
            continue;
        }
        if (clip.loop) {  // the frame ran out of loops: drop the rest of the time
            time_ = 0;
            loops_++;
            nextEvent_ = 0;
            KeepHorizon();
            return;
        }
        time_ = clip.length;
        if (state_->holdAtEnd) {
            ended_ = true;
            return;
        }
        const AnimatorState* next =
            state_->next.empty() ? DefaultState() : controller_->FindState(state_->next);
        EnterState(next, 0.0f);
        return;
    }
}

void Animator::Fire(const AnimationEvent& e, const AnimatorController& controller) {
    bool taken = false;
    const GameObject* go = gameObject();
    const bool current = receivers_.known && receivers_.version == go->componentsVersion();
    if (!current && receivers_.firing > 0) {
        // A handler changed the components while an outer event walks the kept list: leave it alone.
        for (IAnimationEvents* r : go->GetComponents<IAnimationEvents>()) {
            auto* c = dynamic_cast<Component*>(r);
            if (c && !c->IsAlive()) continue;
            if (r->OnAnimationEvent(e.functionName, e.intParameter)) taken = true;
        }
    } else {
        if (!current) {
            receivers_.list.clear();
            for (const auto& c : go->components()) {
                if (!c->IsAlive()) continue;
                if (auto* r = detail::CastComponent<IAnimationEvents>(c.get()))
                    receivers_.list.push_back({r, dynamic_cast<Component*>(r)});
            }
            receivers_.version = go->componentsVersion();
            receivers_.known = true;
        }
        // Receivers are those living when the event starts: one added by a handler waits for the
        // next event, one destroyed by a handler is passed over.
        ++receivers_.firing;
        const size_t count = receivers_.list.size();
        for (size_t i = 0; i < count; ++i) {
            const Receiver r = receivers_.list[i];
            if (r.component && !r.component->IsAlive()) continue;
            if (r.events->OnAnimationEvent(e.functionName, e.intParameter)) taken = true;
        }
        --receivers_.firing;
    }
    if (!taken) {
        static std::set<std::string> reported;
        std::string key = controller.name + "/" + e.functionName;
        if (reported.insert(key).second) {
            Debug::LogWarning("animation event \"{}\" of controller \"{}\" on \"{}\" has no receiver",
                              e.functionName, controller.name, gameObject()->name);
        }
    }
}

void Animator::WarnOnce(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Debug::LogWarning("animator on \"{}\": {}", gameObject() ? gameObject()->name : std::string("?"), what);
}

}  // namespace engine
