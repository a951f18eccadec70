// The frame loop and the engine's registries of objects, behaviours, systems and scenes.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/core/detail/EngineImpl.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

void MakeCurrent(Engine* e, const timedetail::Clock* clock) {
    g_current = e;
    timedetail::current = clock;
}
}  // namespace

Engine::Engine() : impl_(std::make_unique<Impl>()), scheduler_(std::make_unique<Scheduler>()) {
    if (g_current) Debug::LogWarning("a second Engine replaces the current one");
    MakeCurrent(this, impl_.get());
    // Outside services answer through the main-thread queue, delivered at the start of a frame.
    AddSystem(SystemPhase::FrameStart, -1000,
              [] { MainThreadQueue::Main().Pump(Time::unscaledTimeAsDouble()); });
}

Engine::~Engine() {
    // Objects are destroyed while this engine is still current, so their hooks can reach it.
    MakeCurrent(this, impl_.get());
    if (impl_->active) EngineAccess::DestroyAll(*impl_->active);
    EngineAccess::DestroyAll(*impl_->persistent);
    EngineAccess::Release();
    scheduler_->Clear();
    impl_->active.reset();
    impl_->persistent.reset();
    MainThreadQueue::Main().Clear();
    MakeCurrent(nullptr, nullptr);
}

Engine* Engine::Current() {
    return g_current;
}

Engine::Impl& EngineAccess::Impl() {
    assert(g_current && "no Engine exists");
    return *g_current->impl_;
}

bool EngineAccess::HasEngine() {
    return g_current != nullptr;
}

int Engine::AddSystem(SystemPhase phase, int order, std::function<void()> fn) {
    int id = impl_->nextSystemId++;
    auto& v = impl_->systems;
    SystemEntry e{id, phase, order, std::make_shared<const std::function<void()>>(std::move(fn))};
    auto it = std::upper_bound(v.begin(), v.end(), e, [](const SystemEntry& a, const SystemEntry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    v.insert(it, std::move(e));
    return id;
}

void Engine::RemoveSystem(int id) {
    for (auto& s : impl_->systems) {
        if (s.id == id) s.removed = true;
    }
}

void Engine::Tick(double realDeltaSeconds) {
    EngineAccess::TickFrame(*this, realDeltaSeconds);
}

void Engine::RunGameSeconds(double seconds, int maxFrames) {
    double end = impl_->time + seconds;
    int frames = 0;
    do {
        Tick();
    } while (impl_->time + 1e-9 < end && ++frames < maxFrames && !quitRequested_);
}

namespace {

void RunSystems(Engine::Impl& impl, SystemPhase phase) {
    // Systems added during a pass run from the next pass on. One added ahead of the running system
    // (an earlier phase or order) moves it along the list, so the pass finds its place again by id:
    // by index alone it would run the moved one twice.
    auto& v = impl.systems;
    const int newFrom = impl.nextSystemId;
    // The list is in phase order: the pass walks its phase's stretch only.
    auto first = std::lower_bound(v.begin(), v.end(), phase,
                                  [](const SystemEntry& s, SystemPhase p) { return s.phase < p; });
    for (size_t i = static_cast<size_t>(first - v.begin()); i < v.size() && v[i].phase == phase; ++i) {
        if (v[i].removed || v[i].id >= newFrom) continue;
        const int id = v[i].id;
        const size_t count = v.size();
        // Entries are never erased (a removed one is marked), so the callback its entry holds lives
        // through the call even when an insertion moves the entry.
        const std::function<void()>& fn = *v[i].fn;
        fn();
        if (v.size() != count) {
            i = static_cast<size_t>(
                std::find_if(v.begin(), v.end(), [id](const SystemEntry& s) { return s.id == id; }) -
                v.begin());
        }
    }
}

template <class Fn>
void RunList(std::vector<HookEntry>& list, Fn fn) {
    // Snapshot by count: behaviours added during the pass wait for the next one.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // The entry's copy of isActiveAndEnabled(): a visit reads the behaviour only to call it. The
        // lists hold started behaviours only; a released one's place holds a stand-in that never runs
        // (EngineAccess::ReleasedMark).
        const HookEntry& entry = list[i];
        if (entry.runs) fn(entry.behaviour);
    }
}

}  // namespace

void EngineAccess::FlushStarts() {
    auto& impl = Impl();
    // Behaviours queued while this runs (created in a Start) are started in the same pass.
    for (size_t i = 0; i < impl.pendingStart.size(); ++i) {
        Behaviour* b = impl.pendingStart[i];
        b->startQueued_ = false;
        if (!b->IsAlive() || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        // Listed before Start: a Start that destroys it leaves a listed behaviour for the release.
        ListHooks(*b);
        b->Start();
    }
    impl.pendingStart.clear();
}

void EngineAccess::TickFrame(Engine& e, double realDelta) {
    auto& impl = *e.impl_;
    if (e.insideTick_) {
        Debug::LogError("Engine::Tick called from inside a frame; ignored");
        return;
    }
    e.insideTick_ = true;
    if (realDelta < 0) realDelta = 0;

    impl.frameCount++;
    impl.unscaledDeltaTime = realDelta;
    impl.unscaledTime += realDelta;
    impl.deltaTime = std::min(realDelta, static_cast<double>(impl.maximumDeltaTime)) * impl.timeScale;
    impl.time += impl.deltaTime;

    RunSystems(impl, SystemPhase::FrameStart);
    AsyncLoadProgress(impl);
    FlushStarts();

    // Physics steps catch up with game time; more steps per real second at a higher time scale.
    while (static_cast<double>(impl.fixedSteps + 1) * Engine::Impl::kFixedDelta <= impl.time + 1e-7) {
        impl.fixedSteps++;
        impl.inFixed = true;
        FlushStarts();
        RunList(impl.fixedList, [](Behaviour* b) { b->FixedUpdate(); });
        RunSystems(impl, SystemPhase::FixedStep);
        e.scheduler().ResumePhysicsWaiters();
        impl.inFixed = false;
    }

    FlushStarts();
    RunList(impl.updateList, [](Behaviour* b) { b->Update(); });
    e.scheduler().ResumeFrameWaiters();
    RunSystems(impl, SystemPhase::Update);
    FlushStarts();
    RunList(impl.lateList, [](Behaviour* b) { b->LateUpdate(); });
    RunSystems(impl, SystemPhase::LateUpdate);

    // Delayed destroys whose time has come, in the order they were asked for; one asked for while
    // these go waits for the next frame end.
    const double dueBy = impl.time + 1e-9;
    if (!impl.delayed.empty() && !(impl.delayed.front().due > dueBy)) {
        std::vector<DelayedDestroy> due;
        due.swap(impl.delayedDue);
        auto& heap = impl.delayed;
        while (!heap.empty() && !(heap.front().due > dueBy)) {
            std::pop_heap(heap.begin(), heap.end(), DelayedDestroy::Later);
            due.push_back(std::move(heap.back()));
            heap.pop_back();
        }
        std::sort(due.begin(), due.end(),
                  [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.order < b.order; });
        for (auto& d : due) {
            if (GameObject* g = d.target.get()) DestroyObject(*g);
        }
        due.clear();
        impl.delayedDue.swap(due);
    }

    RunSystems(impl, SystemPhase::FrameEnd);
    SceneLoadStep(impl);
    Release();
    // Presses, releases, text and keys belong to the frame that saw them: input fed between two
    // frames is seen by the next frame only.
    Input::BeginFrame();
    e.insideTick_ = false;
}

// ---- Time -------------------------------------------------------------------------------------

namespace {
Engine::Impl* TimeImpl() {
    return EngineAccess::HasEngine() ? &EngineAccess::Impl() : nullptr;
}
}  // namespace

float Time::unscaledTime() {
    return static_cast<float>(unscaledTimeAsDouble());
}
double Time::unscaledTimeAsDouble() {
    auto* i = TimeImpl();
    return i ? i->unscaledTime : 0;
}
float Time::unscaledDeltaTime() {
    auto* i = TimeImpl();
    return i ? static_cast<float>(i->unscaledDeltaTime) : 0;
}
float Time::fixedTime() {
    auto* i = TimeImpl();
    return i ? static_cast<float>(static_cast<double>(i->fixedSteps) * Engine::Impl::kFixedDelta) : 0;
}
float Time::timeScale() {
    auto* i = TimeImpl();
    return i ? i->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
    auto* i = TimeImpl();
    if (!i) return;
    if (!(scale >= 0)) {
        Debug::LogWarning("time scale {} rejected; it must be 0 or more", scale);
        return;
    }
    i->timeScale = scale;
}
int Time::frameCount() {
    auto* i = TimeImpl();
    return i ? i->frameCount : 0;
}
long long Time::fixedStepCount() {
    auto* i = TimeImpl();
    return i ? i->fixedSteps : 0;
}
bool Time::inFixedTimeStep() {
    auto* i = TimeImpl();
    return i && i->inFixed;
}
float Time::maximumDeltaTime() {
    auto* i = TimeImpl();
    return i ? i->maximumDeltaTime : 1.0f / 3.0f;
}
void Time::SetMaximumDeltaTime(float seconds) {
    auto* i = TimeImpl();
    if (i && seconds > 0) i->maximumDeltaTime = seconds;
}

}  // namespace engine
