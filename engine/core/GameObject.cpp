// GameObject creation, activation, lifecycle dispatch, destruction and instantiation.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/core/detail/EngineImpl.h"
#include "engine/routine/Routine.h"

namespace engine {

const std::vector<GameObject*>& detail::AllObjects() {
    static const std::vector<GameObject*> empty;
    return EngineAccess::HasEngine() ? EngineAccess::Impl().allObjects : empty;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return EngineAccess::NewObject(std::move(name), parent, nullptr);
}

GameObject* EngineAccess::NewObject(std::string name, Transform* parent, Scene* scene) {
    auto& impl = Impl();
    if (!scene) {
        if (parent) {
            scene = parent->gameObject()->scene();
        } else {
            if (!impl.active) impl.active = std::make_unique<Scene>("Untitled");
            scene = impl.active.get();
        }
    }
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->scene_ = scene;
    scene->objects_.push_back(std::move(owned));
    impl.allObjects.push_back(go);

    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    SetOwner(*t, go, detail::TypeInfoOf<Transform>());
    go->components_.push_back(std::move(t));
    FileComponent(*go->transform_);

    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    }
    go->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy();
    if (impl.constructionDepth > 0) impl.constructed.push_back(go);
    return go;
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentTypeInfo* info) {
    if (!IsAlive()) {
        Debug::LogError("AddComponent on destroyed object '{}'", name);
    }
    Component& ref = *c;
    EngineAccess::SetOwner(ref, this, info);
    components_.push_back(std::move(c));
    EngineAccess::Attached(*this, ref);
}

void EngineAccess::Attached(GameObject& go, Component& c) {
    auto& impl = Impl();
    FileComponent(c);
    const ComponentTypeInfo* info = c.typeInfo();
    if (!info || !info->isBehaviour) return;
    auto& b = static_cast<Behaviour&>(c);
    b.listSerial_ = impl.nextListSerial++;
    if (info->hooks & kHookFixedUpdate) impl.fixedList.push_back(&b);
    if (info->hooks & kHookUpdate) impl.updateList.push_back(&b);
    if (info->hooks & kHookLateUpdate) impl.lateList.push_back(&b);
    if (!go.activeInHierarchy_ || !go.IsAlive()) return;
    if (impl.constructionDepth > 0) {
        impl.constructed.push_back(&go);
        return;
    }
    ActivateBehaviour(b);
}

void EngineAccess::ActivateBehaviour(Behaviour& b) {
    if (!b.IsAlive() || b.destroyed_) return;
    GameObject* go = b.gameObject();
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        if (!b.IsAlive() || !go->activeInHierarchy_) return;
    }
    if (b.enabled_ && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.OnEnable();
    }
    if (b.enabled_ && !b.started_) QueueStart(b);
}

void EngineAccess::DeactivateBehaviour(Behaviour& b) {
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.OnDisable();
    }
    b.StopAllCoroutines();
}

void EngineAccess::QueueStart(Behaviour& b) {
    if (b.startQueued_ || b.started_) return;
    b.startQueued_ = true;
    Impl().pendingStart.push_back(&b);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    GameObject* p = ParentObject();
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && IsAlive();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    auto& impl = EngineAccess::Impl();
    if (now) {
        if (impl.constructionDepth > 0) {
            impl.constructed.push_back(this);
        } else {
            // Index loop: a hook may add components to this object.
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->IsAlive() && c->typeInfo() && c->typeInfo()->isBehaviour) {
                    EngineAccess::ActivateBehaviour(static_cast<Behaviour&>(*c));
                }
                if (!activeInHierarchy_) return;  // a hook deactivated us
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->typeInfo() && c->typeInfo()->isBehaviour) {
                EngineAccess::DeactivateBehaviour(static_cast<Behaviour&>(*c));
            }
        }
    }
    // Copy: hooks may reparent children.
    std::vector<Transform*> kids = transform_->children_;
    for (Transform* t : kids) {
        if (t->gameObject()->IsAlive()) t->gameObject()->RefreshActive(activeInHierarchy_);
    }
}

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
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (!fn(*g)) return;
        const auto& kids = g->transform_->children();
        for (size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i]->gameObject());
    }
}

GameObject* GameObject::Find(std::string_view n) {
    for (GameObject* g : detail::AllObjects()) {
        if (g->IsAlive() && g->activeInHierarchy_ && g->name == n) return g;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* g : detail::AllObjects()) {
        if (g->IsAlive() && g->activeInHierarchy_ && g->tag_ == t) return g;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* g : detail::AllObjects()) {
        if (g->IsAlive() && g->activeInHierarchy_ && g->tag_ == t) out.push_back(g);
    }
    return out;
}

// ---- Destruction ------------------------------------------------------------------------------

namespace {
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* t : go.transform()->children()) CollectSubtree(*t->gameObject(), out);
}
}  // namespace

void EngineAccess::DestroyObject(GameObject& go) {
    if (!go.IsAlive() || go.destroying_) return;
    std::vector<GameObject*> subtree;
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
            if (b.destroyed_) continue;
            b.destroyed_ = true;
            b.StopAllCoroutines();
            if (b.awoken_) b.OnDestroy();
        }
    }
    // Leave the parent's child list at once; the subtree keeps its inner links until released.
    Transform* t = go.transform();
    if (Transform* p = t->parent_) {
        auto& kids = p->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), t), kids.end());
        t->parent_ = nullptr;
        t->stamp_ = ++Transform::lastStamp_;  // the subtree's kept position sets no longer hold
    }
    auto& impl = Impl();
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            if (c->IsAlive() && c->typeInfo() && c->typeInfo()->isBehaviour) {
                impl.diedBehaviours.push_back(static_cast<Behaviour*>(c.get()));
            }
            Kill(*c);
        }
        Kill(*g);
        g->activeInHierarchy_ = false;
        impl.diedObjects.push_back(g);
    }
    impl.needsRelease = true;
}

void EngineAccess::DestroyComponent(Component& c) {
    if (!c.IsAlive()) return;
    if (dynamic_cast<Transform*>(&c)) {
        Debug::LogError("a Transform cannot be destroyed; destroy its GameObject");
        return;
    }
    if (c.typeInfo() && c.typeInfo()->isBehaviour) {
        auto& b = static_cast<Behaviour&>(c);
        if (b.destroyed_) return;
        DeactivateBehaviour(b);
        b.destroyed_ = true;
        b.StopAllCoroutines();
        if (b.awoken_) b.OnDestroy();
    }
    auto& impl = Impl();
    if (c.typeInfo() && c.typeInfo()->isBehaviour) impl.diedBehaviours.push_back(static_cast<Behaviour*>(&c));
    if (GameObject* g = c.gameObject()) impl.componentOwners.push_back(g);
    Kill(c);
    impl.needsRelease = true;
    impl.componentsDied = true;
}

void Destroy(GameObject* obj) {
    if (obj && EngineAccess::HasEngine()) EngineAccess::DestroyObject(*obj);
}

void Destroy(Component* component) {
    if (component && EngineAccess::HasEngine()) EngineAccess::DestroyComponent(*component);
}

void Destroy(GameObject* obj, float gameSeconds) {
    if (!obj || !EngineAccess::HasEngine()) return;
    if (gameSeconds <= 0) {
        EngineAccess::DestroyObject(*obj);
        return;
    }
    EngineAccess::Impl().delayed.push_back({Ref<GameObject>(obj), Time::timeAsDouble() + gameSeconds});
}

namespace {
// Where `dead` stands in `list`, whose entries are in ascending `key` order (attach or creation order):
// a binary search, or a scan where the entry is not where the order puts it; the list's size when absent.
template <class List, class Ptr, class Key>
size_t PositionOf(const List& list, const Ptr* dead, Key key) {
    auto get = [](const auto& e) { return &*e; };
    auto it = std::lower_bound(list.begin(), list.end(), key(dead),
                               [&](const auto& e, unsigned long long k) { return key(get(e)) < k; });
    if (it == list.end() || get(*it) != dead) {
        it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return get(e) == dead; });
    }
    return static_cast<size_t>(it - list.begin());
}

// Takes the dead entries out of `list` from `first` on, keeping the order of the rest: the tail moves
// once however many died, instead of once per death.
template <class List>
void CompactFrom(List& list, size_t first) {
    if (first >= list.size()) return;
    auto from = list.begin() + static_cast<std::ptrdiff_t>(first);
    list.erase(std::remove_if(from, list.end(), [](const auto& e) { return !e->IsAlive(); }), list.end());
}

// Beyond this many deaths in a frame one sweep of every list is cheaper than finding them one by one.
constexpr size_t kOneByOneLimit = 64;
}  // namespace

void EngineAccess::Release() {
    auto& impl = Impl();
    if (!impl.needsRelease) return;
    impl.needsRelease = false;
    std::vector<GameObject*> objects, owners;
    std::vector<Behaviour*> behaviours;
    objects.swap(impl.diedObjects);
    owners.swap(impl.componentOwners);
    behaviours.swap(impl.diedBehaviours);
    bool componentsDied = impl.componentsDied;
    impl.componentsDied = false;
    auto dead = [](const auto& o) { return !o->IsAlive(); };
    // Every dead entry of a list died since the last release: each list is compacted once, from its
    // first dead entry (a sweep of the whole list beyond the one-by-one limit). Lists are taken out of
    // before any memory is freed (the searches read dead entries).
    bool sweep = objects.size() + behaviours.size() > kOneByOneLimit;
    auto serial = [](const Behaviour* b) { return b->listSerial_; };
    auto id = [](const GameObject* g) { return g->InstanceId(); };
    struct HookList {
        int hook;
        std::vector<Behaviour*>* list;
        size_t first = 0;
    };
    HookList hookLists[] = {{kHookFixedUpdate, &impl.fixedList},
                            {kHookUpdate, &impl.updateList},
                            {kHookLateUpdate, &impl.lateList}};
    for (HookList& h : hookLists) {
        h.first = sweep ? 0 : h.list->size();
        if (sweep) continue;
        for (Behaviour* b : behaviours) {
            if (b->typeInfo()->hooks & h.hook) h.first = std::min(h.first, PositionOf(*h.list, b, serial));
        }
    }
    for (HookList& h : hookLists) CompactFrom(*h.list, h.first);
    size_t firstObject = sweep ? 0 : impl.allObjects.size();
    if (!sweep) {
        for (GameObject* g : objects) firstObject = std::min(firstObject, PositionOf(impl.allObjects, g, id));
    }
    CompactFrom(impl.allObjects, firstObject);
    auto& pending = impl.pendingStart;
    pending.erase(std::remove_if(pending.begin(), pending.end(), dead), pending.end());
    auto& built = impl.constructed;
    built.erase(std::remove_if(built.begin(), built.end(), dead), built.end());
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    UnfileReleased(objects, owners);
    // Components destroyed on their own leave their (living) objects' lists.
    if (componentsDied) {
        for (GameObject* g : owners) {
            if (!g->IsAlive()) continue;
            auto& cs = g->components_;
            cs.erase(std::remove_if(cs.begin(), cs.end(), dead), cs.end());
        }
    }
    // Free the dead objects (children before parents is not needed since links are raw): the positions
    // are found before the first is freed.
    Scene* scenes[] = {impl.active.get(), impl.persistent.get()};
    size_t firstInScene[] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (!scenes[i]) continue;
        firstInScene[i] = sweep ? 0 : scenes[i]->objects_.size();
        if (sweep) continue;
        for (GameObject* g : objects) {
            if (g->scene_ == scenes[i])
                firstInScene[i] = std::min(firstInScene[i], PositionOf(scenes[i]->objects_, g, id));
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (scenes[i]) CompactFrom(scenes[i]->objects_, firstInScene[i]);
    }
}

void EngineAccess::DestroyAll(Scene& scene) {
    // Roots only: destroying a root takes its children.
    std::vector<GameObject*> roots;
    for (auto& g : scene.objects_) {
        if (g->IsAlive() && !g->transform()->parent()) roots.push_back(g.get());
    }
    for (GameObject* g : roots) DestroyObject(*g);
}

// ---- Construction and instantiation -----------------------------------------------------------

void EngineAccess::BeginConstruction() {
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
    if (--impl.constructionDepth > 0) return;
    std::vector<GameObject*> list;
    list.swap(impl.constructed);
    std::sort(list.begin(), list.end(),
              [](GameObject* a, GameObject* b) { return a->InstanceId() < b->InstanceId(); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (GameObject* g : list) {
        if (!g->IsAlive() || !g->activeInHierarchy_) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsAlive() && c->typeInfo() && c->typeInfo()->isBehaviour) {
                ActivateBehaviour(static_cast<Behaviour&>(*c));
            }
            if (!g->activeInHierarchy_) break;
        }
    }
}

namespace {
void PlaceRoot(GameObject* go, Vec3 position, Quat rotation, Transform* parent) {
    Transform* t = go->transform();
    if (parent) t->SetParent(parent, false);
    t->SetPosition(position);
    t->SetRotation(rotation);
}
}  // namespace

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

GameObject* CloneTree(const GameObject& src, Transform* parent, std::unordered_map<Lifetime*, Object*>& map,
                      Scene* scene) {
    GameObject* copy = EngineAccess::NewObject(src.name, parent, scene);
    copy->SetTag(src.tag());
    copy->layer = src.layer;
    map[src.life().get()] = copy;
    Transform* t = copy->transform();
    const Transform* st = src.transform();
    t->SetLocalPosition(st->localPosition());
    t->SetLocalRotation(st->localRotation());
    t->SetLocalScale(st->localScale());
    map[st->life().get()] = t;
    for (const auto& c : src.components()) {
        if (!c->IsAlive() || c.get() == st) continue;
        const ComponentTypeInfo* info = c->typeInfo();
        if (!info || !info->clone) {
            Debug::LogWarning("Instantiate: a component of '{}' cannot be copied and was left out", src.name);
            continue;
        }
        std::unique_ptr<Component> cc = info->clone(*c);
        map[c->life().get()] = cc.get();
        Component* raw = cc.get();
        EngineAccess::SetOwner(*raw, copy, info);
        EngineAccess::Components(*copy).push_back(std::move(cc));
        EngineAccess::Attached(*copy, *raw);
    }
    if (!src.activeSelf()) copy->SetActive(false);
    for (Transform* child : st->children()) {
        if (child->gameObject()->IsAlive()) CloneTree(*child->gameObject(), t, map, scene);
    }
    return copy;
}

GameObject* CloneObject(const GameObject& source, Transform* parent) {
    if (!source.IsAlive()) {
        Debug::LogError("Instantiate of a destroyed object");
        return nullptr;
    }
    EngineAccess::BeginConstruction();
    detail::CloneContext ctx;
    auto* outer = detail::tl_cloneContext;
    detail::tl_cloneContext = &ctx;
    std::unordered_map<Lifetime*, Object*> map;
    // Build the copy unparented so its activity follows its own flags until it is placed.
    GameObject* copy = CloneTree(source, nullptr, map, parent ? parent->gameObject()->scene() : nullptr);
    detail::tl_cloneContext = outer;
    for (auto& f : ctx.fixups) {
        auto it = map.find(f.oldTarget);
        if (it != map.end()) f.rebind(f.ref, it->second);
    }
    copy->name = source.name + "(Clone)";
    if (parent) copy->transform()->SetParent(parent, false);
    EngineAccess::EndConstruction();
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* go = CloneObject(source, parent);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

GameObject* Instantiate(const GameObject& source, Transform* parent) {
    GameObject* go = CloneObject(source, parent);
    if (go && !parent) {
        go->transform()->SetPosition(source.transform()->position());
        go->transform()->SetRotation(source.transform()->rotation());
    }
    return go;
}

// ---- Prefab registry --------------------------------------------------------------------------

namespace {
std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& PrefabTable() {
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> table;
    return table;
}
}  // namespace

const Prefab* Prefabs::Register(std::string name, std::function<void(GameObject&)> build) {
    auto& t = PrefabTable();
    auto& slot = t[name];
    if (slot) {
        // Keep the address stable for holders; replace the factory.
        slot->build = std::move(build);
    } else {
        slot = std::make_unique<Prefab>(Prefab{name, std::move(build)});
    }
    return slot.get();
}

const Prefab* Prefabs::Get(std::string_view name) {
    auto& t = PrefabTable();
    auto it = t.find(name);
    if (it == t.end()) {
        Debug::LogError("unknown prefab '{}'", name);
        return nullptr;
    }
    return it->second.get();
}

void Prefabs::Clear() {
    PrefabTable().clear();
}

}  // namespace engine
