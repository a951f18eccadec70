// The engine's internal state, shared by the core's source files.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

struct SystemEntry {
    int id;
    SystemPhase phase;
    int order;
    // Held apart from the entry, so that the callback a pass runs stays in place while the callback
    // adds systems (which moves the entries).
    std::shared_ptr<const std::function<void()>> fn;
    bool removed = false;
};

// A delayed destroy: due at the first frame end at or after `due` (one that is not a number is
// filed as due at once), the order it was asked in among the others.
struct DelayedDestroy {
    Ref<GameObject> target;
    double due;
    uint64_t order;
    // The earliest, first asked among equals, at the front of the list's heap.
    static bool Later(const DelayedDestroy& a, const DelayedDestroy& b) {
        return a.due > b.due || (a.due == b.due && a.order > b.order);
    }
};

struct AsyncLoad {
    std::string scene;
    std::shared_ptr<AsyncOperation> op;
};

// A started behaviour's entry in an update list, with its attach serial (see EngineAccess::ListHooks)
// and a copy of its isActiveAndEnabled(): a pass reads the list alone to tell whom to call.
struct HookEntry {
    Behaviour* behaviour;
    unsigned long long serial;
    bool runs;
};

// The components of one queried type (see detail::RegisteredComponents).
struct TypeRegistry {
    std::vector<detail::TypedComponent> items;
};

// The game clock (time, deltaTime, fixedSteps, inFixed, kFixedDelta) is the base, read in line by Time.
struct Engine::Impl : timedetail::Clock {
    // Clocks.
    double unscaledTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;

    // Objects and behaviours. Lists hold raw pointers; dead entries are dropped before memory is freed.
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", true);
    std::unique_ptr<Scene> active;
    // Released entries stay in place as nulls (as EngineAccess::ReleasedMark in the update lists), so a
    // death moves nothing; a list is compacted once a share of it is released (see Release). Readers
    // skip them.
    std::vector<GameObject*> allObjects;
    // The update lists hold started behaviours only, in attach order: the passes never walk the many
    // that are not started (templates and pooled objects kept inactive, objects made this frame).
    std::vector<HookEntry> fixedList, updateList, lateList;
    size_t releasedObjects = 0;
    size_t releasedIn[3] = {0, 0, 0};  // fixed, update, late
    std::vector<Behaviour*> pendingStart;
    bool needsRelease = false;
    // What died since the last release: objects, behaviours, and the living owners of components
    // destroyed on their own. Release takes them out of the lists one by one.
    std::vector<GameObject*> diedObjects;
    std::vector<Behaviour*> diedBehaviours;
    std::vector<GameObject*> componentOwners;
    // A component was destroyed on its own (its object lives on): objects' component lists need a sweep.
    bool componentsDied = false;

    // By registry slot; null where the slot's type was not queried in this engine.
    std::vector<std::unique_ptr<TypeRegistry>> registries;

    int constructionDepth = 0;
    std::vector<GameObject*> constructed;

    // Delayed destroys as a heap, the earliest at the front; the count of those asked for so far.
    std::vector<DelayedDestroy> delayed;
    uint64_t delayedAsked = 0;
    std::vector<DelayedDestroy> delayedDue;  // kept for its room
    std::vector<SystemEntry> systems;
    int nextSystemId = 1;

    std::string pendingScene;
    std::vector<AsyncLoad> asyncLoads;
};

// Scene loading steps run by the loop (Scene.cpp).
void SceneLoadStep(Engine::Impl& impl);
void AsyncLoadProgress(Engine::Impl& impl);

}  // namespace engine
