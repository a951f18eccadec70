// Component and Behaviour: owner access, enabling, and routine ownership.
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/core/detail/ScratchStack.h"
#include "engine/routine/Routine.h"

namespace engine {

namespace {
// The routines being stopped, kept between stops (a stop may end a routine that stops others').
detail::ScratchStack<std::shared_ptr<RoutineState>>& StopScratch() {
    static detail::ScratchStack<std::shared_ptr<RoutineState>> s;
    return s;
}
}  // namespace

Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const {
    static const std::string none;
    return owner_ ? owner_->name : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return owner_ ? owner_->tag() : none;
}

bool Component::CompareTag(std::string_view t) const {
    return owner_ && owner_->CompareTag(t);
}

Behaviour::Behaviour(const Behaviour& o) : Component(o) {}

Behaviour::~Behaviour() {
    for (auto& r : routines_) r->DestroyFrame();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    EngineAccess::Restate(*this);
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !IsAlive() || destroyed_) return;
    if (EngineAccess::Constructing()) {
        EngineAccess::RecordConstructed(*go);
        return;
    }
    if (value) {
        EngineAccess::ActivateBehaviour(*this);
    } else if (enabledCalled_) {
        // Disabling a behaviour keeps its routines running; deactivating its object stops them.
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!IsAlive() || destroyed_ || !gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogWarning("routine not started: object '{}' is inactive or destroyed", name());
        return {};
    }
    // Drop finished entries before adding, so the list stays short.
    std::erase_if(routines_, [](const auto& r) { return r->finished || r->cancelled; });
    auto state = Engine::Current()->scheduler().Start(this, std::move(routine));
    routines_.push_back(state);
    return RoutineHandle(state);
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (!handle.state() || handle.state()->owner != this) return;
    if (Engine* e = Engine::Current()) e->scheduler().Stop(handle.state());
}

void Behaviour::StopRoutines() {
    // A copy: stopping a routine may start or stop this behaviour's others.
    auto lease = StopScratch().Take();
    lease->assign(routines_.begin(), routines_.end());
    Engine* e = Engine::Current();
    for (auto& r : *lease) {
        if (e) {
            e->scheduler().Stop(r);
        } else {
            r->cancelled = true;
            if (!r->running) r->DestroyFrame();
        }
    }
    std::erase_if(routines_, [](const auto& r) { return r->finished || r->cancelled; });
}

int Behaviour::RunningRoutineCount() const {
    int n = 0;
    for (auto& r : routines_) n += (!r->finished && !r->cancelled) ? 1 : 0;
    return n;
}

}  // namespace engine
