// GameObject: a named, tagged, layered scene object with a Transform and components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct Prefab;

// What the engine knows of a component type: its update hooks and how to copy it.
struct ComponentTypeInfo {
    unsigned hooks = 0;
    bool isBehaviour = false;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    const std::type_info* type = nullptr;
    // Answers of GetComponent's casts from this type, by lookup slot (see detail::CastComponent).
    mutable std::vector<std::ptrdiff_t> casts;
    // The type registries (see detail::RegistrySlotOf) this type belongs to, among the first
    // `registriesKnown` registry slots.
    mutable std::vector<size_t> registries;
    mutable size_t registriesKnown = 0;
};

namespace detail {
template <class T>
constexpr unsigned HookMask() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        // A type overrides a hook when taking its address gives a member of a class other than Behaviour.
        unsigned m = 0;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
        return m;
    }
}

template <class T>
std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}

// dynamic_cast<T*> answered once per dynamic type: class hierarchies are fixed, so whether a type
// derives from T, and where its T part lies, never changes. Lookups run every step, and a failing
// dynamic_cast walks the whole hierarchy comparing type names. Main thread only, like the object model.
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MAX;
inline constexpr std::ptrdiff_t kCastNotT = PTRDIFF_MIN;

inline size_t NextCastSlot() {
    static size_t next = 0;
    return next++;
}
template <class T>
size_t CastSlotOf() {
    static const size_t slot = NextCastSlot();
    return slot;
}

template <class T>
T* ApplyCast(Component* c, std::ptrdiff_t offset) {
    return offset == kCastNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
template <class T>
std::ptrdiff_t CastOffset(Component* c, T* t) {
    return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kCastNotT;
}

// The first answer for a (dynamic type, T) pair, kept for the next lookups.
template <class T>
[[gnu::noinline]] T* CastComponentSlow(Component* c) {
    const std::type_info* type = &typeid(*c);
    T* t = dynamic_cast<T*>(c);
    // Components added through AddComponent carry their exact type's info: a table by slot.
    if (const ComponentTypeInfo* info = c->typeInfo(); info && info->type == type) {
        size_t slot = CastSlotOf<T>();
        if (slot >= info->casts.size()) info->casts.resize(slot + 1, kCastUnknown);
        info->casts[slot] = CastOffset(c, t);
    }
    return t;
}

template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (const ComponentTypeInfo* info = c->typeInfo()) {
            size_t slot = CastSlotOf<T>();
            if (slot < info->casts.size() && info->casts[slot] != kCastUnknown) {
                return ApplyCast<T>(c, info->casts[slot]);
            }
        }
        return CastComponentSlow<T>(c);
    }
}

template <class T>
const ComponentTypeInfo* TypeInfoOf() {
    static const ComponentTypeInfo info{HookMask<T>(),
                                        std::is_base_of_v<Behaviour, T>,
                                        std::is_copy_constructible_v<T> ? &CloneAs<T> : nullptr,
                                        &typeid(T),
                                        {},
                                        {},
                                        0};
    return &info;
}
}  // namespace detail

// An object's layer: an int to read and assign; a change is reported to the physics query index, which
// files colliders by layer.
class LayerField {
  public:
    explicit LayerField(GameObject* owner) : owner_(owner) {}
    LayerField(const LayerField&) = delete;
    LayerField& operator=(const LayerField& o) { return *this = o.v_; }
    LayerField& operator=(int v) {
        if (v == v_) return *this;
        v_ = v;
        if (onChanged) onChanged(*owner_);
        return *this;
    }
    operator int() const { return v_; }
    static inline void (*onChanged)(GameObject&) = nullptr;

  private:
    GameObject* owner_;
    int v_ = 0;
};

// An object's components; the lists of the thousands of short-lived objects come from the slots.
using ComponentList =
    std::vector<std::unique_ptr<Component>, detail::SlotAllocator<std::unique_ptr<Component>>>;

class GameObject : public Object {
  public:
    // Creates an object in the active scene (or in the parent's scene), active, at the parent's origin.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    LayerField layer{this};
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable on the subtree; deactivation runs OnDisable
    // and stops the routines of every behaviour in the subtree.
    void SetActive(bool value);

    // Adds a component. Awake and OnEnable run before this returns when the object is active,
    // except while a prefab is being built (they run when Instantiate finishes).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), detail::TypeInfoOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* t = detail::CastComponent<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then each parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->ParentObject()) {
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Live components in attach order (transient: do not store).
    const ComponentList& components() const { return components_; }
    // Changes whenever a component joins or leaves the list above (not when one is destroyed: that
    // shows in its IsAlive until the frame's release removes it).
    uint32_t componentsVersion() const { return componentsVersion_; }

    // Finds among active objects of every loaded scene, in creation order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Scene;
    friend class EngineAccess;
    friend class Transform;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> c, const ComponentTypeInfo* info);
    GameObject* ParentObject() const;
    // Calls fn(obj) depth-first; fn returns false to stop. Skips inactive subtrees unless asked.
    void VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;
    void RefreshActive(bool parentActive);

    std::string tag_ = "Untagged";
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    size_t registryAt_ = 0;  // place in the engine's object registry
    size_t sceneAt_ = 0;     // place in its scene's object list
    uint32_t componentsVersion_ = 0;
    ComponentList components_;
};

// Component lookups forward to the owner.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return owner_->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_->GetComponentsInChildren<T>(inc);
}

// Destroys an object (with its children) or a component. It counts as none at once: handles read
// null, it leaves finds, queries and update loops, its routines stop, OnDisable/OnDestroy run.
// Memory is released at the end of the frame.
void Destroy(GameObject* obj);
void Destroy(Component* component);
// Destroys after `gameSeconds` of game time (immediately when <= 0).
void Destroy(GameObject* obj, float gameSeconds);

// A prefab (template): a named factory that fills a fresh root object. Register with Prefabs.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// Builds a copy of a prefab. Awake/OnEnable of every component run, in creation order, after the
// factory returns and before Instantiate returns; a root the factory left inactive stays inactive.
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Clones an existing object with its children and copyable components; references among the
// copied objects are pointed at the copies. An inactive source gives an inactive copy.
GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);

// Registry of named prefabs (content registers them at start-up).
class Prefabs {
  public:
    static const Prefab* Register(std::string name, std::function<void(GameObject&)> build);
    static const Prefab* Get(std::string_view name);  // nullptr (logged) when unknown
    static void Clear();
};

// All live components of type T on active objects, in creation order of their objects and attach
// order on each object. Answered from a registry of T's components kept from T's first query on, so a
// query costs the number of T components, not the number of objects.
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType();

}  // namespace engine

#include "engine/core/detail/FindObjects.h"
