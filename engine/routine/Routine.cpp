// Routine frames, awaiters and the scheduler that resumes them.
#include "engine/routine/Routine.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    Debug::LogError("a routine ended with an exception");
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::AwaitFrom(RoutineState* state, std::coroutine_handle<> parent) noexcept {
    auto& p = handle_.promise();
    p.state = state;
    p.continuation = parent;
    if (state) state->current = handle_;
    return handle_;
}

bool RoutineHandle::running() const {
    return state_ && !state_->finished && !state_->cancelled;
}

void RoutineState::DestroyFrame() {
    if (root) {
        auto h = root;
        root = {};
        current = {};
        h.destroy();
    }
    if (!finished) cancelled = true;
}

void WaitAwaiter::Suspend(RoutineState* state, std::coroutine_handle<> h) {
    if (!state) return;
    state->current = h;
    state->wait = kind;
    state->until = std::move(until);
    state->beganFrame = Time::frameCount();
    state->beganStep = Time::fixedStepCount();
    if (kind == WaitKind::GameSeconds) state->due = Time::timeAsDouble() + seconds;
    if (kind == WaitKind::RealSeconds) state->due = Time::unscaledTimeAsDouble() + seconds;
    if (seconds <= 0 && (kind == WaitKind::GameSeconds || kind == WaitKind::RealSeconds)) {
        state->wait = WaitKind::NextFrame;
    }
    if (Engine* e = Engine::Current()) e->scheduler().Enqueue(state);
}

std::shared_ptr<RoutineState> Scheduler::Start(Behaviour* owner, Routine routine) {
    auto s = std::allocate_shared<RoutineState>(detail::SlotAllocator<RoutineState>{});
    s->root = routine.release();
    s->root.promise().state = s.get();
    s->current = s->root;
    s->owner = owner;
    Resume(s);
    return s;
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->cancelled || s->finished || !s->root) return;
    // Keep the state alive for the duration: the routine may stop itself or its owner.
    std::shared_ptr<RoutineState> keep = s;
    s->running = true;
    s->wait = WaitKind::None;
    s->current.resume();
    s->running = false;
    if (s->finished || s->cancelled) s->DestroyFrame();
}

void Scheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    state->cancelled = true;
    if (!state->running) state->DestroyFrame();
}

void Scheduler::Enqueue(RoutineState* state) {
    state->seq = nextSeq_++;
    auto shared = state->shared_from_this();
    if (state->wait == WaitKind::NextPhysicsStep) {
        physicsWaiters_.push_back(std::move(shared));
    } else if (state->wait == WaitKind::GameSeconds) {
        timedWaiters_.push_back({state->due, state->seq, std::move(shared)});
        std::push_heap(timedWaiters_.begin(), timedWaiters_.end(), LaterDue);
        if (timedWaiters_.size() >= timedDropAt_) DropStoppedTimed();
    } else {
        frameWaiters_.push_back(std::move(shared));
    }
}

namespace {
bool FrameReady(const RoutineState& s) {
    if (s.beganFrame >= Time::frameCount()) return false;  // never in the frame it began waiting
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return Time::timeAsDouble() + 1e-9 >= s.due;
        case WaitKind::RealSeconds:
            return Time::unscaledTimeAsDouble() + 1e-9 >= s.due;
        case WaitKind::Until:
            return !s.until || s.until();
        default:
            return false;
    }
}

bool Stopped(const RoutineState& s) {
    return s.cancelled || s.finished || !s.root;
}
}  // namespace

bool Scheduler::LaterDue(const Timed& a, const Timed& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void Scheduler::DropStoppedTimed() {
    std::erase_if(timedWaiters_, [](const Timed& t) { return Stopped(*t.state); });
    std::make_heap(timedWaiters_.begin(), timedWaiters_.end(), LaterDue);
    timedDropAt_ = std::max<size_t>(64, 2 * timedWaiters_.size());
}

void Scheduler::ResumeFrameWaiters() {
    // Waiters resume in the order they began waiting (their seq); those queued while resuming wait for
    // a later frame. Game-second waiters come off their heap when due: which of them are ready is fixed
    // for the frame (the clock stands still and a new waiter never resumes in the frame it began), so
    // they are taken out first and resumed in turn among the others.
    const double now = Time::timeAsDouble() + 1e-9;
    const long long frame = Time::frameCount();
    // Kept lists (cleared at the end): a pass runs every frame.
    std::vector<std::shared_ptr<RoutineState>>& due = dueTimed_;
    std::vector<Timed>& notYet = notYetTimed_;
    while (!timedWaiters_.empty() && now >= timedWaiters_.front().due) {
        std::pop_heap(timedWaiters_.begin(), timedWaiters_.end(), LaterDue);
        Timed t = std::move(timedWaiters_.back());
        timedWaiters_.pop_back();
        if (Stopped(*t.state)) continue;
        if (t.state->beganFrame >= frame) {
            notYet.push_back(std::move(t));
        } else {
            due.push_back(std::move(t.state));
        }
    }
    for (Timed& t : notYet) {
        timedWaiters_.push_back(std::move(t));
        std::push_heap(timedWaiters_.begin(), timedWaiters_.end(), LaterDue);
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->seq < b->seq; });
    size_t next = 0;
    auto resumeDueBefore = [&](unsigned long long seq) {
        while (next < due.size() && due[next]->seq < seq) Resume(due[next++]);
    };

    // The waiters of the frame are resumed from a kept list; those that keep waiting move to its
    // front, then the ones queued meanwhile (in frameWaiters_) follow them.
    std::vector<std::shared_ptr<RoutineState>> list = std::move(spareWaiters_);
    spareWaiters_.clear();
    list.swap(frameWaiters_);
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<RoutineState>& s = list[i];
        resumeDueBefore(s->seq);
        if (Stopped(*s)) continue;
        if (FrameReady(*s)) {
            Resume(s);
        } else {
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    resumeDueBefore(std::numeric_limits<unsigned long long>::max());
    list.resize(kept);
    list.insert(list.end(), std::make_move_iterator(frameWaiters_.begin()),
                std::make_move_iterator(frameWaiters_.end()));
    frameWaiters_.clear();
    frameWaiters_.swap(list);
    spareWaiters_ = std::move(list);
    due.clear();
    notYet.clear();
}

void Scheduler::ResumePhysicsWaiters() {
    if (physicsWaiters_.empty()) return;
    // As the frame waiters: a kept list, the waiting ones to its front, then those queued meanwhile.
    std::vector<std::shared_ptr<RoutineState>> list = std::move(sparePhysics_);
    sparePhysics_.clear();
    list.swap(physicsWaiters_);
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<RoutineState>& s = list[i];
        if (s->cancelled || s->finished || !s->root) continue;
        if (s->beganStep < Time::fixedStepCount()) {
            Resume(s);
        } else {
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    list.resize(kept);
    list.insert(list.end(), std::make_move_iterator(physicsWaiters_.begin()),
                std::make_move_iterator(physicsWaiters_.end()));
    physicsWaiters_.clear();
    physicsWaiters_.swap(list);
    sparePhysics_ = std::move(list);
}

void Scheduler::Clear() {
    for (auto* list : {&frameWaiters_, &physicsWaiters_}) {
        for (auto& s : *list) s->DestroyFrame();
        list->clear();
    }
    for (Timed& t : timedWaiters_) t.state->DestroyFrame();
    timedWaiters_.clear();
}

}  // namespace engine
