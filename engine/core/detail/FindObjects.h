// Template bodies of FindObjectsOfType over the engine's per-type component registries.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class Component;
class GameObject;
namespace detail {
// Every object of every loaded scene in creation order, destroyed ones included until the frame ends,
// with nulls where released ones were: skip them.
const std::vector<GameObject*>& AllObjects();

// A component in a type registry, with its pointer as the registry's type.
struct TypedComponent {
    Component* component;
    void* typed;
};
using TypedCast = void* (*)(Component*);
// A new registry slot for a queried type; `cast` answers whether a component is one (null if not).
size_t NewRegistrySlot(TypedCast cast);
template <class T>
size_t RegistrySlotOf() {
    static const size_t slot = NewRegistrySlot([](Component* c) -> void* { return CastComponent<T>(c); });
    return slot;
}
// The components of the slot's type attached to objects not yet released, in creation order of their
// objects and attach order on each, destroyed ones included until the frame ends. Built by one scan of
// the objects on the slot's first query in this engine, kept as components are attached and released.
// Transient: attaching or releasing changes it.
const std::vector<TypedComponent>& RegisteredComponents(size_t slot);

inline bool FoundByFind(const Component* c) {
    const GameObject* g = c->gameObject();
    return c->IsAlive() && g->IsAlive() && g->activeInHierarchy();
}

// The scan the registries stand for (reference for tests).
template <class T>
std::vector<T*> FindObjectsOfTypeByScan() {
    std::vector<T*> out;
    for (GameObject* g : AllObjects()) {
        if (!g || !g->IsAlive() || !g->activeInHierarchy()) continue;
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    }
    return out;
}
}  // namespace detail

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (const detail::TypedComponent& e : detail::RegisteredComponents(detail::RegistrySlotOf<T>())) {
        if (detail::FoundByFind(e.component)) out.push_back(static_cast<T*>(e.typed));
    }
    return out;
}

template <class T>
T* FindObjectOfType() {
    for (const detail::TypedComponent& e : detail::RegisteredComponents(detail::RegistrySlotOf<T>())) {
        if (detail::FoundByFind(e.component)) return static_cast<T*>(e.typed);
    }
    return nullptr;
}
}  // namespace engine
