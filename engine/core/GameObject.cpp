// GameObject creation, activation, lifecycle dispatch, destruction and instantiation.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/core/detail/EngineImpl.h"
#include "engine/core/detail/ScratchStack.h"
#include "engine/routine/Routine.h"

namespace engine {

// The list holds raw pointers in creation order and may contain nulls: Release clears a dead
// object's place and closes the gaps later, so each reader must test an entry before using it.
// Without an engine the list is empty.
const std::vector<GameObject*>& detail::AllObjects() {
    static const std::vector<GameObject*> empty;
    return EngineAccess::HasEngine() ? EngineAccess::Impl().allObjects : empty;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

namespace {
// Kept lists for activation and destruction walks (main thread): a hook may start another walk.
detail::ScratchStack<Transform*>& ChildScratch() {
    static detail::ScratchStack<Transform*> s;
    return s;
}
detail::ScratchStack<GameObject*>& SubtreeScratch() {
    static detail::ScratchStack<GameObject*> s;
    return s;
}
}  // namespace

GameObject::~GameObject() = default;

// Passes no scene, so NewObject takes the parent's scene, or the active one for a root.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    return EngineAccess::NewObject(std::move(name), parent, nullptr);
}

// Shared by Create, the prefab factories and cloning. The scene owns the object through its
// objects_ list, while the engine-wide list holds a raw pointer. No hook runs here, because the
// new object has no behaviour yet.
GameObject* EngineAccess::NewObject(std::string name, Transform* parent, Scene* scene) {
    auto& impl = Impl();
    if (!scene) {
        if (parent) {
            scene = parent->gameObject()->scene();
        } else {
            // A root made before any scene is active gets an "Untitled" one, so that every object
            // has a scene to own it.
            if (!impl.active) impl.active = std::make_unique<Scene>("Untitled");
            scene = impl.active.get();
        }
    }
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->scene_ = scene;
    // The object remembers its index in both lists, so Release can clear its places without
    // searching. Whatever moves entries has to update these indices, as CompactWhenDue does
    // through its callback.
    go->sceneAt_ = scene->objects_.size();
    scene->objects_.push_back(std::move(owned));
    go->registryAt_ = impl.allObjects.size();
    impl.allObjects.push_back(go);

    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    SetOwner(*t, go, detail::TypeInfoOf<Transform>());
    // Most objects get a few components at once: room for them saves the list's regrowths.
    go->components_.reserve(4);
    go->components_.push_back(std::move(t));
    FileComponent(*go->transform_);

    // Links both directions by hand; the child goes last among its siblings.
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    }
    go->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy();
    // While something is under construction the object is noted, and EndConstruction wakes its
    // behaviours once the whole tree stands.
    if (impl.constructionDepth > 0) impl.constructed.push_back(go);
    return go;
}

// Takes ownership of the component. The owner is set and the component is in the list before
// Attached runs, since Attached may call Awake and OnEnable, which can already look at the object.
void GameObject::Attach(std::unique_ptr<Component> c, const ComponentTypeInfo* info) {
    if (!IsAlive()) {
        Debug::LogError("AddComponent on destroyed object '{}'", name);
    }
    Component& ref = *c;
    EngineAccess::SetOwner(ref, this, info);
    components_.push_back(std::move(c));
    transform_->Touch();  // what hangs on the transform changed
    EngineAccess::Attached(*this, ref);
}

// Common end of adding a component, used by Attach and CloneTree after the component is in the
// object's list. It updates the bookkeeping, then wakes a behaviour, puts it off or leaves it
// asleep.
void EngineAccess::Attached(GameObject& go, Component& c) {
    auto& impl = Impl();
    ++go.componentsVersion_;
    FileComponent(c);
    const ComponentTypeInfo* info = c.typeInfo();
    if (!info || !info->isBehaviour) return;
    // On an inactive object nothing more happens now; RefreshActive wakes the behaviour when the
    // object becomes active.
    auto& b = static_cast<Behaviour&>(c);
    // The update lists take it when it starts (ListHooks).
    if (!go.activeInHierarchy_ || !go.IsAlive()) return;
    // Hooks must wait until the tree is complete, so the object is noted for EndConstruction. It
    // may be noted several times; duplicates are removed there.
    if (impl.constructionDepth > 0) {
        impl.constructed.push_back(&go);
        return;
    }
    ActivateBehaviour(b);
}

// Runs the hooks still owed, in the order Awake, OnEnable, then a queued Start. Calling it again
// is harmless, as each step has its own flag, set before the hook so that a hook that leads back
// here does not run twice.
void EngineAccess::ActivateBehaviour(Behaviour& b) {
    if (!b.IsAlive() || b.destroyed_) return;
    GameObject* go = b.gameObject();
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        // Awake may have destroyed the behaviour or deactivated its object, in which case OnEnable
        // and Start must not follow.
        if (!b.IsAlive() || !go->activeInHierarchy_) return;
    }
    if (b.enabled_ && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.OnEnable();
    }
    // enabled_ is read again because OnEnable may have switched the behaviour off.
    if (b.enabled_ && !b.started_) QueueStart(b);
}

// OnDisable runs only to match an earlier OnEnable, with the flag cleared first so that a nested
// call does not repeat it. Routines stop in either case, including those of a behaviour that is
// not enabled.
void EngineAccess::DeactivateBehaviour(Behaviour& b) {
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.OnDisable();
    }
    b.StopAllCoroutines();
}

// Enters a behaviour once into the list of each frame hook its type has. The lists stay sorted by
// attach serial, and the behaviour keeps its index in each, which RestateEntries and Release use
// instead of a search.
void EngineAccess::ListHooks(Behaviour& b) {
    const ComponentTypeInfo* info = b.typeInfo();
    if (b.listed_ || !info || !(info->hooks & (kHookFixedUpdate | kHookUpdate | kHookLateUpdate))) return;
    auto& impl = Impl();
    std::vector<HookEntry>* lists[] = {&impl.fixedList, &impl.updateList, &impl.lateList};
    Behaviour* mark = ReleasedMark();
    const unsigned long long serial = b.attachSerial_;
    for (int k = 0; k < 3; ++k) {
        // Bit k of the hook mask belongs to lists[k], so the order of the array above is fixed by
        // the hook bits. RestateEntries and Release depend on the same pairing.
        if (!(info->hooks & (1u << k))) continue;
        auto& list = *lists[k];
        // Most behaviours start soon after they are made, after the others: their place is the end.
        auto at = list.end();
        // A search is needed only when a later-attached behaviour is already listed. With serials
        // 3, 7, 9 and a new 5, the place is index 1, and 7 and 9 move to 2 and 3.
        if (!list.empty() && list.back().serial > serial) {
            at = std::upper_bound(list.begin(), list.end(), serial,
                                  [](unsigned long long s, const HookEntry& e) { return s < e.serial; });
        }
        // Starts at the new entry itself, so the loop below records its place as well as those of
        // the entries it pushed along.
        size_t i = static_cast<size_t>(at - list.begin());
        list.insert(at, HookEntry{&b, serial, b.activeAndEnabled_});
        // The entries after it moved up one place (a released mark keeps no place).
        for (; i < list.size(); ++i) {
            if (list[i].behaviour != mark) list[i].behaviour->listAt_[k] = i;
        }
    }
    b.listed_ = true;
}

// Copies the behaviour's current activeAndEnabled_ into its list entries, which hold their own
// copy of the flag. The behaviour must already have been entered by ListHooks, or listAt_ means
// nothing.
void EngineAccess::RestateEntries(Behaviour& b) {
    auto& impl = Impl();
    std::vector<HookEntry>* lists[] = {&impl.fixedList, &impl.updateList, &impl.lateList};
    for (int k = 0; k < 3; ++k) {
        if (!(b.typeInfo()->hooks & (1u << k))) continue;
        auto& list = *lists[k];
        const size_t at = b.listAt_[k];
        assert(at < list.size() && list[at].behaviour == &b);
        list[at].runs = b.activeAndEnabled_;
    }
}

// The queued flag keeps a behaviour from entering the list twice when it is disabled and enabled
// again before its Start has run.
void EngineAccess::QueueStart(Behaviour& b) {
    if (b.startQueued_ || b.started_) return;
    b.startQueued_ = true;
    Impl().pendingStart.push_back(&b);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // A root has no parent to hold it back, so it counts as having an active one.
    GameObject* p = ParentObject();
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // An object is active when its own flag, its parent's state and its being alive all agree.
    bool now = activeSelf_ && parentActive && IsAlive();
    // If the result is unchanged, nothing below can change either, so the walk ends here. An
    // object switched off by its own flag thus shields its subtree when its parent wakes.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Every behaviour here reads the change before any hook runs, as a pass or a hook would see it.
    for (auto& c : components_) {
        if (c->typeInfo() && c->typeInfo()->isBehaviour) EngineAccess::Restate(static_cast<Behaviour&>(*c));
    }
    // The physics query index files only active objects' colliders: a watched transform's activation
    // change is reported to it as the transform going stale.
    if (transform_->watched() && Transform::onWatchedStale) Transform::onWatchedStale(*transform_);
    auto& impl = EngineAccess::Impl();
    if (now) {
        // While constructing, activation is only noted; EndConstruction looks at the final state
        // and runs the hooks then.
        if (impl.constructionDepth > 0) {
            impl.constructed.push_back(this);
        } else {
            // Index loop: a hook may add components to this object.
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->IsAlive() && c->typeInfo() && c->typeInfo()->isBehaviour) {
                    EngineAccess::ActivateBehaviour(static_cast<Behaviour&>(*c));
                }
                // The nested call that deactivated this object has already dealt with its
                // components and children, so going on would wake them wrongly.
                if (!activeInHierarchy_) return;  // a hook deactivated us
            }
        }
    } else {
        // Also an index loop, since OnDisable may add components and make the vector move its
        // storage.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->typeInfo() && c->typeInfo()->isBehaviour) {
                EngineAccess::DeactivateBehaviour(static_cast<Behaviour&>(*c));
            }
        }
    }
    // The object's own hooks run before those of its children, in both directions.
    if (transform_->children_.empty()) return;
    // Copy: hooks may reparent children.
    auto lease = ChildScratch().Take();
    std::vector<Transform*>& kids = *lease;
    kids.assign(transform_->children_.begin(), transform_->children_.end());
    for (Transform* t : kids) {
        // Passes the current state and not `now`, because a child's hook may have changed this
        // object during the walk. A destroyed child can still be asked whether it is alive, since
        // its memory stays until Release.
        if (t->gameObject()->IsAlive()) t->gameObject()->RefreshActive(activeInHierarchy_);
    }
}

// Null for a root, and also while the object has no transform yet.
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

void GameObject::VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const {
    // Depth-first, pre-order; returns early when fn asks to stop.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!g->IsAlive()) continue;
        // Skipping an inactive object skips everything below it too, which is right because its
        // descendants are inactive as well.
        if (!includeInactive && !g->activeInHierarchy_) continue;
        // A false result ends the whole walk, not just this branch.
        if (!fn(*g)) return;
        const auto& kids = g->transform_->children();
        // Children are pushed last to first so that the first child is popped first.
        for (size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i]->gameObject());
    }
}

// Walks every object in creation order, so of several active objects with the same name the oldest
// is returned. Inactive objects are not found. The cost grows with the number of objects.
GameObject* GameObject::Find(std::string_view n) {
    for (GameObject* g : detail::AllObjects()) {
        if (g && g->IsAlive() && g->activeInHierarchy_ && g->name == n) return g;
    }
    return nullptr;
}

// Same walk and same rules as Find, matching the tag.
GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* g : detail::AllObjects()) {
        if (g && g->IsAlive() && g->activeInHierarchy_ && g->tag_ == t) return g;
    }
    return nullptr;
}

// Gives the matches in creation order; the result is empty when there are none.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* g : detail::AllObjects()) {
        if (g && g->IsAlive() && g->activeInHierarchy_ && g->tag_ == t) out.push_back(g);
    }
    return out;
}

// ---- Destruction ------------------------------------------------------------------------------

namespace {
// Lists parents before their children, inactive objects included, which sets the order of the
// hooks in DestroyObject.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* t : go.transform()->children()) CollectSubtree(*t->gameObject(), out);
}
}  // namespace

// Ends a whole subtree in passes: collect and mark, disable, OnDestroy, unlink from the parent,
// then mark dead. The memory stays valid until Release, so pointers held during the current frame
// can still be tested.
void EngineAccess::DestroyObject(GameObject& go) {
    // destroying_ is set before the first hook, so a hook that destroys the same object again, or
    // one below it, has no effect.
    if (!go.IsAlive() || go.destroying_) return;
    auto lease = SubtreeScratch().Take();
    std::vector<GameObject*>& subtree = *lease;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree) g->destroying_ = true;

    // OnDisable and routines first, then OnDestroy, so that OnDestroy sees a quiet subtree.
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsAlive() && c->typeInfo() && c->typeInfo()->isBehaviour) {
                DeactivateBehaviour(static_cast<Behaviour&>(*c));
            }
        }
    }
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->IsAlive() || !c->typeInfo() || !c->typeInfo()->isBehaviour) continue;
            auto& b = static_cast<Behaviour&>(*c);
            // A component that was destroyed on its own already had its OnDestroy and must not get
            // a second one.
            if (b.destroyed_) continue;
            b.destroyed_ = true;
            // Stops routines that another behaviour's OnDisable or OnDestroy may have started on
            // this one since the first pass.
            b.StopAllCoroutines();
            // OnDestroy is paired with Awake: a behaviour whose object was never active gets
            // neither.
            if (b.awoken_) b.OnDestroy();
        }
    }
    // Leave the parent's child list at once; the subtree keeps its inner links until released.
    Transform* t = go.transform();
    // A root has no list to leave. Inner links stay, so OnDestroy and later readers still see the
    // subtree's shape.
    if (Transform* p = t->parent_) {
        auto& kids = p->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), t), kids.end());
        t->parent_ = nullptr;
        t->stamp_ = ++Transform::lastStamp_;  // the subtree's kept position sets no longer hold
    }
    auto& impl = Impl();
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            const bool behaviour = c->typeInfo() && c->typeInfo()->isBehaviour;
            // Has to come before Kill, which ends IsAlive. The test leaves out behaviours that
            // DestroyComponent has already recorded, so each is entered once.
            if (behaviour && c->IsAlive()) impl.diedBehaviours.push_back(static_cast<Behaviour*>(c.get()));
            Kill(*c);
            if (behaviour) Restate(static_cast<Behaviour&>(*c));
        }
        Kill(*g);
        g->activeInHierarchy_ = false;
        impl.diedObjects.push_back(g);
    }
    impl.needsRelease = true;
}

// Ends one component while its object lives on. As with whole objects, the hooks run at once, and
// the memory is freed in Release.
void EngineAccess::DestroyComponent(Component& c) {
    if (!c.IsAlive()) return;
    if (dynamic_cast<Transform*>(&c)) {
        Debug::LogError("a Transform cannot be destroyed; destroy its GameObject");
        return;
    }
    if (c.typeInfo() && c.typeInfo()->isBehaviour) {
        auto& b = static_cast<Behaviour&>(c);
        // Reached again from within this behaviour's own OnDestroy, or after its object's
        // destruction has dealt with it.
        if (b.destroyed_) return;
        DeactivateBehaviour(b);
        b.destroyed_ = true;
        b.StopAllCoroutines();
        if (b.awoken_) b.OnDestroy();
    }
    auto& impl = Impl();
    if (c.typeInfo() && c.typeInfo()->isBehaviour) impl.diedBehaviours.push_back(static_cast<Behaviour*>(&c));
    if (GameObject* g = c.gameObject()) {
        // Tells Release which object's component list to clean; the same object may be entered
        // several times.
        impl.componentOwners.push_back(g);
        g->transform()->Touch();
    }
    Kill(c);
    if (c.typeInfo() && c.typeInfo()->isBehaviour) Restate(static_cast<Behaviour&>(c));
    impl.needsRelease = true;
    impl.componentsDied = true;
}

// Null is accepted, and without an engine the call does nothing.
void Destroy(GameObject* obj) {
    if (obj && EngineAccess::HasEngine()) EngineAccess::DestroyObject(*obj);
}

void Destroy(Component* component) {
    if (component && EngineAccess::HasEngine()) EngineAccess::DestroyComponent(*component);
}

void Destroy(GameObject* obj, float gameSeconds) {
    if (!obj || !EngineAccess::HasEngine()) return;
    // Zero or negative delays destroy at once. NaN fails this comparison and goes on to the queue.
    if (gameSeconds <= 0) {
        EngineAccess::DestroyObject(*obj);
        return;
    }
    auto& impl = EngineAccess::Impl();
    // Counts in game time: asked at 10 s with a delay of 2.5, the object is due at 12.5 s. The
    // running number stored with each request tells requests with equal times apart.
    const double due = Time::timeAsDouble() + gameSeconds;
    // A time that is not a number is due at the next frame end.
    impl.delayed.push_back({Ref<GameObject>(obj), std::isnan(due) ? -INFINITY : due, impl.delayedAsked++});
    // `delayed` is kept as a heap, so entries must be added and removed through the heap functions
    // with this same comparison.
    std::push_heap(impl.delayed.begin(), impl.delayed.end(), DelayedDestroy::Later);
}

namespace {
// Exists for its address alone: ReleasedMark holds the one instance, which fills the places of
// dead behaviours in the update lists.
class ReleasedBehaviour final : public Behaviour {
  public:
    ReleasedBehaviour() : Behaviour(Placeholder{}) {}
};

// Takes the released entries (`gone`) out of `list` once they are an eighth of it (a death then costs a
// few moves in all, not the list's tail), keeping the order of the rest; `place(entry, i)` records each
// one's new place.
template <class List, class Gone, class Place>
void CompactWhenDue(List& list, size_t& released, Gone gone, Place place) {
    // Waits for at least 8 released entries that also make up an eighth of the list. A list of 100
    // waits for 13, since 12 x 8 = 96 is still below 100; a list of 64 or fewer needs just 8.
    if (released < 8 || released * 8 < list.size()) return;
    size_t n = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (gone(list[i])) continue;
        // Entries before the first gap are already in place, and a move onto itself could empty an
        // entry.
        if (n != i) list[n] = std::move(list[i]);
        place(list[n], n);
        ++n;
    }
    list.resize(n);
    released = 0;
}
}  // namespace

// One shared instance, so comparing pointers is enough to recognise a released entry.
Behaviour* EngineAccess::ReleasedMark() {
    static ReleasedBehaviour mark;
    return &mark;
}

// Frees what the destroy functions marked dead. Every list holding raw pointers is cleaned first,
// then the memory goes, then lists with many gaps are closed up. Changing that order would leave
// entries pointing to freed objects.
void EngineAccess::Release() {
    auto& impl = Impl();
    if (!impl.needsRelease) return;
    impl.needsRelease = false;
    std::vector<GameObject*> objects, owners;
    std::vector<Behaviour*> behaviours;
    // The lists are taken out first, so that deaths caused while this runs are gathered in the
    // empty ones for the next release.
    objects.swap(impl.diedObjects);
    owners.swap(impl.componentOwners);
    behaviours.swap(impl.diedBehaviours);
    bool componentsDied = impl.componentsDied;
    impl.componentsDied = false;
    auto dead = [](const auto& o) { return !o->IsAlive(); };
    // Every dead entry leaves a null (the released mark in the update lists) at the place its object
    // keeps, so the others keep their places and their order. All lists are left before any memory is
    // freed.
    std::vector<HookEntry>* hookLists[] = {&impl.fixedList, &impl.updateList, &impl.lateList};
    for (Behaviour* b : behaviours) {
        // Behaviours enter the update lists when they start, so one that died earlier has no
        // places to clear and its listAt_ is not valid.
        if (!b->listed_) continue;  // never started
        for (int k = 0; k < 3; ++k) {
            if (!(b->typeInfo()->hooks & (1u << k))) continue;
            auto& list = *hookLists[k];
            size_t at = b->listAt_[k];
            assert(at < list.size() && list[at].behaviour == b);
            list[at].behaviour = ReleasedMark();  // its serial stays: the list stays in serial order
            list[at].runs = false;
            ++impl.releasedIn[k];
        }
    }
    for (GameObject* g : objects) {
        assert(g->registryAt_ < impl.allObjects.size() && impl.allObjects[g->registryAt_] == g);
        // Readers of the registry skip nulls, and the remaining objects keep their registryAt_.
        impl.allObjects[g->registryAt_] = nullptr;
        ++impl.releasedObjects;
    }
    // These two lists are short-lived and nobody remembers an index into them, so dead entries are
    // simply erased.
    auto& pending = impl.pendingStart;
    pending.erase(std::remove_if(pending.begin(), pending.end(), dead), pending.end());
    auto& built = impl.constructed;
    built.erase(std::remove_if(built.begin(), built.end(), dead), built.end());
    // An object that lost several components is listed once for each; sorting brings the repeats
    // together for unique, and each owner is then handled once.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    UnfileReleased(objects, owners);
    // Components destroyed on their own leave their (living) objects' lists.
    if (componentsDied) {
        for (GameObject* g : owners) {
            // An owner that has died too is freed below together with all its components.
            if (!g->IsAlive()) continue;
            auto& cs = g->components_;
            // Erasing the owning pointers frees the components here.
            cs.erase(std::remove_if(cs.begin(), cs.end(), dead), cs.end());
            ++g->componentsVersion_;
        }
    }
    // Free the dead objects (children before parents is not needed since links are raw).
    for (GameObject* g : objects) {
        Scene* scene = g->scene_;
        assert(g->sceneAt_ < scene->objects_.size() && scene->objects_[g->sceneAt_].get() == g);
        // Frees the object with its components and leaves a null at its place, so the other
        // objects' sceneAt_ stay valid until the scene is compacted.
        scene->objects_[g->sceneAt_].reset();
        ++scene->released_;
    }
    Behaviour* mark = ReleasedMark();
    auto isMark = [mark](const HookEntry& e) { return e.behaviour == mark; };
    auto isNull = [](const auto& p) { return !p; };
    for (int k = 0; k < 3; ++k) {
        // Each entry that stays records its new index, as ListHooks and RestateEntries rely on
        // listAt_ being exact.
        CompactWhenDue(*hookLists[k], impl.releasedIn[k], isMark,
                       [k](HookEntry& e, size_t i) { e.behaviour->listAt_[k] = i; });
    }
    CompactWhenDue(impl.allObjects, impl.releasedObjects, isNull,
                   [](GameObject* g, size_t i) { g->registryAt_ = i; });
    for (Scene* scene : {impl.active.get(), impl.persistent.get()}) {
        if (scene)
            CompactWhenDue(scene->objects_, scene->released_, isNull,
                           [](const std::unique_ptr<GameObject>& g, size_t i) { g->sceneAt_ = i; });
    }
    // The lists go back for the next deaths with the room they grew to (unless deaths came meanwhile).
    auto giveBack = [](auto& list, auto& into) {
        // New deaths may already be waiting in the engine's list; swapping then would lose them,
        // so the old storage is dropped instead.
        if (!into.empty()) return;
        list.clear();
        into.swap(list);
    };
    giveBack(objects, impl.diedObjects);
    giveBack(owners, impl.componentOwners);
    giveBack(behaviours, impl.diedBehaviours);
}

// The roots are gathered before any is destroyed, because hooks may create objects and so move the
// scene's list. A root that an earlier hook destroyed is passed over by DestroyObject.
void EngineAccess::DestroyAll(Scene& scene) {
    // Roots only: destroying a root takes its children.
    std::vector<GameObject*> roots;
    for (auto& g : scene.objects_) {
        if (g && g->IsAlive() && !g->transform()->parent()) roots.push_back(g.get());
    }
    for (GameObject* g : roots) DestroyObject(*g);
}

// ---- Construction and instantiation -----------------------------------------------------------

void EngineAccess::BeginConstruction() {
    // A depth and not a flag, since a prefab's factory may instantiate others; each call needs its
    // matching EndConstruction.
    Impl().constructionDepth++;
}

bool EngineAccess::Constructing() {
    return Impl().constructionDepth > 0;
}

void EngineAccess::RecordConstructed(GameObject& go) {
    Impl().constructed.push_back(&go);
}

void EngineAccess::EndConstruction() {
    auto& impl = Impl();
    // Only the outermost end wakes objects, so a nested tree waits until everything around it is
    // built.
    if (--impl.constructionDepth > 0) return;
    // The depth is zero from here on, so objects that hooks create now are woken directly and not
    // through this list.
    std::vector<GameObject*> list;
    list.swap(impl.constructed);
    // Wakes objects in order of their ids. The sort also brings together repeats, since NewObject,
    // Attached and RefreshActive may each have noted the same object.
    std::sort(list.begin(), list.end(),
              [](GameObject* a, GameObject* b) { return a->InstanceId() < b->InstanceId(); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (GameObject* g : list) {
        // Judged by the state at this moment: an earlier hook may have destroyed or deactivated
        // the object.
        if (!g->IsAlive() || !g->activeInHierarchy_) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsAlive() && c->typeInfo() && c->typeInfo()->isBehaviour) {
                ActivateBehaviour(static_cast<Behaviour&>(*c));
            }
            // A hook switched the object off; its remaining behaviours wake when it is activated
            // again.
            if (!g->activeInHierarchy_) break;
        }
    }
    // Its room serves the next construction (unless a hook began one meanwhile).
    if (impl.constructed.empty()) {
        list.clear();
        impl.constructed.swap(list);
    }
}

namespace {
// The parent comes first: position and rotation are set in world space, and attaching afterwards
// with local values kept would shift them.
void PlaceRoot(GameObject* go, Vec3 position, Quat rotation, Transform* parent) {
    Transform* t = go->transform();
    if (parent) t->SetParent(parent, false);
    t->SetPosition(position);
    t->SetRotation(rotation);
}
}  // namespace

// The factory runs between BeginConstruction and EndConstruction, so Awake and OnEnable see the
// finished object at its final place under its parent. Until then it is a root in the parent's
// scene.
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    EngineAccess::BeginConstruction();
    GameObject* go =
        EngineAccess::NewObject(prefab.name, nullptr, parent ? parent->gameObject()->scene() : nullptr);
    if (prefab.build) prefab.build(*go);
    PlaceRoot(go, position, rotation, parent);
    // Reparenting under an inactive parent changes activity; recompute before waking.
    EngineAccess::EndConstruction();
    return go;
}

// Without a given pose the object keeps the local position, rotation and scale its factory set,
// now relative to the parent.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    EngineAccess::BeginConstruction();
    GameObject* go =
        EngineAccess::NewObject(prefab.name, nullptr, parent ? parent->gameObject()->scene() : nullptr);
    if (prefab.build) prefab.build(*go);
    if (parent) go->transform()->SetParent(parent, false);
    EngineAccess::EndConstruction();
    return go;
}

namespace {

// Each source object and component's lifetime with its copy; sorted by lifetime once the tree is copied.
using CopyMap = std::vector<std::pair<Lifetime*, Object*>>;

// A clone's lists are kept for the next clone (one level per clone running inside another's copying).
detail::ScratchStack<std::pair<Lifetime*, Object*>>& CopyMapScratch() {
    static detail::ScratchStack<std::pair<Lifetime*, Object*>> s;
    return s;
}
detail::ScratchStack<detail::RefFixup>& FixupScratch() {
    static detail::ScratchStack<detail::RefFixup> s;
    return s;
}

// Copies one object and then, recursively, its living children. Each source lifetime goes into
// `map` with its copy, which CloneObject later uses to redirect references. It must run during
// construction, so that no hook sees a half-copied tree.
GameObject* CloneTree(const GameObject& src, std::string name, Transform* parent, CopyMap& map,
                      Scene* scene) {
    GameObject* copy = EngineAccess::NewObject(std::move(name), parent, scene);
    copy->SetTag(src.tag());
    copy->layer = src.layer;
    map.emplace_back(src.life().get(), copy);
    Transform* t = copy->transform();
    const Transform* st = src.transform();
    t->SetLocalPosition(st->localPosition());
    t->SetLocalRotation(st->localRotation());
    t->SetLocalScale(st->localScale());
    map.emplace_back(st->life().get(), t);
    for (const auto& c : src.components()) {
        // The transform is left out because NewObject has already made one, whose values were
        // copied above.
        if (!c->IsAlive() || c.get() == st) continue;
        const ComponentTypeInfo* info = c->typeInfo();
        // A component without type information or a clone function is reported and skipped; the
        // rest of the tree is still copied.
        if (!info || !info->clone) {
            Debug::LogWarning("Instantiate: a component of '{}' cannot be copied and was left out", src.name);
            continue;
        }
        std::unique_ptr<Component> cc = info->clone(*c);
        map.emplace_back(c->life().get(), cc.get());
        Component* raw = cc.get();
        // Does by hand what Attach does, as the type information is already known: owner first,
        // then the list, then Attached.
        EngineAccess::SetOwner(*raw, copy, info);
        EngineAccess::Components(*copy).push_back(std::move(cc));
        EngineAccess::Attached(*copy, *raw);
    }
    // Copies the object's own flag. Children are added after this, so under a switched-off copy
    // they start inactive.
    if (!src.activeSelf()) copy->SetActive(false);
    for (Transform* child : st->children()) {
        const GameObject& c = *child->gameObject();
        if (c.IsAlive()) CloneTree(c, c.name, t, map, scene);
    }
    return copy;
}

// Copies the tree, redirects references inside it, attaches it to the parent and then wakes it.
// Returns null, with an error logged, for a destroyed source.
GameObject* CloneObject(const GameObject& source, Transform* parent) {
    if (!source.IsAlive()) {
        Debug::LogError("Instantiate of a destroyed object");
        return nullptr;
    }
    EngineAccess::BeginConstruction();
    auto fixups = FixupScratch().Take();
    detail::CloneContext ctx{*fixups};
    // The previous context is saved and put back after copying, so a clone made inside another's
    // copying does not disturb the outer list of references.
    auto* outer = detail::tl_cloneContext;
    detail::tl_cloneContext = &ctx;
    auto mapLease = CopyMapScratch().Take();
    CopyMap& map = *mapLease;
    // Build the copy unparented so its activity follows its own flags until it is placed; the root
    // takes its copy's name at once.
    GameObject* copy = CloneTree(source, source.name + "(Clone)", nullptr, map,
                                 parent ? parent->gameObject()->scene() : nullptr);
    detail::tl_cloneContext = outer;
    // std::less orders unrelated pointers consistently, which the plain < operator does not
    // promise. The sort and the search must use the same order.
    std::less<const Lifetime*> before;
    std::sort(map.begin(), map.end(), [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    for (auto& f : ctx.fixups) {
        auto it = std::lower_bound(map.begin(), map.end(), f.oldTarget,
                                   [&](const auto& e, const Lifetime* k) { return before(e.first, k); });
        // A reference to something inside the copied tree is moved to its copy. A target outside
        // the tree is not in the map, so that reference is left as copied.
        if (it != map.end() && it->first == f.oldTarget) f.rebind(f.ref, it->second);
    }
    // Attached while construction is still open, so the hooks run by EndConstruction see the final
    // parent and activity.
    if (parent) copy->transform()->SetParent(parent, false);
    EngineAccess::EndConstruction();
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* go = CloneObject(source, parent);
    // The copy is null when the source was already destroyed.
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

GameObject* Instantiate(const GameObject& source, Transform* parent) {
    GameObject* go = CloneObject(source, parent);
    // A copied root holds only the source's local values, so without a parent it takes the
    // source's world pose. A source at local x 1 under an unrotated, unscaled parent at x 10 gives
    // a copy at 11, not 1. With a parent given, the local values stand.
    if (go && !parent) {
        go->transform()->SetPosition(source.transform()->position());
        go->transform()->SetRotation(source.transform()->rotation());
    }
    return go;
}

// ---- Prefab registry --------------------------------------------------------------------------

namespace {
// Prefabs are held by pointer, so their addresses survive later insertions. The transparent
// comparison lets Get search with a string_view without building a string.
std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& PrefabTable() {
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> table;
    return table;
}
}  // namespace

const Prefab* Prefabs::Register(std::string name, std::function<void(GameObject&)> build) {
    auto& t = PrefabTable();
    // Creates an empty slot for a new name, so a filled slot means the name was registered before.
    auto& slot = t[name];
    if (slot) {
        // Keep the address stable for holders; replace the factory.
        slot->build = std::move(build);
    } else {
        slot = std::make_unique<Prefab>(Prefab{name, std::move(build)});
    }
    return slot.get();
}

// An unknown name logs an error and gives null, which callers have to check before instantiating.
const Prefab* Prefabs::Get(std::string_view name) {
    auto& t = PrefabTable();
    auto it = t.find(name);
    if (it == t.end()) {
        Debug::LogError("unknown prefab '{}'", name);
        return nullptr;
    }
    return it->second.get();
}

// Destroys the prefabs, so pointers obtained from Register or Get are invalid afterwards.
void Prefabs::Clear() {
    PrefabTable().clear();
}

}  // namespace engine
