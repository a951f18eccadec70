// Per-type component registries: FindObjectsOfType without a walk over every object of the scenes.
#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/core/detail/EngineImpl.h"

namespace engine {

namespace {
std::vector<detail::TypedCast>& Casts() {
    static std::vector<detail::TypedCast> casts;
    return casts;
}

// Registries are ordered by owner creation, then attach order: the order of a walk over the objects.
struct Key {
    uint64_t object;
    unsigned long long serial;
    bool operator<(const Key& o) const { return object != o.object ? object < o.object : serial < o.serial; }
};
Key KeyOf(const Component& c) {
    return {c.gameObject()->InstanceId(), EngineAccess::AttachSerial(c)};
}

// Calls fn(slot) for each registry slot whose type `c` is. Whether a type derives from a queried one
// never changes, so the answer is kept per component type where the type info is the exact type's.
template <class Fn>
void ForEachSlotOf(Component& c, Fn fn) {
    const auto& casts = Casts();
    const ComponentTypeInfo* info = c.typeInfo();
    if (!info || info->type != &typeid(c)) {
        for (size_t s = 0; s < casts.size(); ++s) {
            if (casts[s](&c)) fn(s);
        }
        return;
    }
    for (; info->registriesKnown < casts.size(); ++info->registriesKnown) {
        if (casts[info->registriesKnown](&c)) info->registries.push_back(info->registriesKnown);
    }
    for (size_t s : info->registries) fn(s);
}

TypeRegistry* Built(Engine::Impl& impl, size_t slot) {
    return slot < impl.registries.size() ? impl.registries[slot].get() : nullptr;
}

void Insert(TypeRegistry& reg, Component& c, void* typed) {
    auto& items = reg.items;
    Key key = KeyOf(c);
    if (items.empty() || KeyOf(*items.back().component) < key) {
        items.push_back({&c, typed});
        return;
    }
    auto it = std::upper_bound(
        items.begin(), items.end(), key,
        [](const Key& k, const detail::TypedComponent& e) { return k < KeyOf(*e.component); });
    items.insert(it, {&c, typed});
}

// Keys never change and are unique, so an entry is where the order puts it or absent (a registry
// built after the component died alone).
void Erase(TypeRegistry& reg, Component& c) {
    auto& items = reg.items;
    Key key = KeyOf(c);
    auto it = std::lower_bound(
        items.begin(), items.end(), key,
        [](const detail::TypedComponent& e, const Key& k) { return KeyOf(*e.component) < k; });
    if (it != items.end() && it->component == &c) items.erase(it);
}

void Unfile(Engine::Impl& impl, Component& c) {
    ForEachSlotOf(c, [&](size_t s) {
        if (TypeRegistry* reg = Built(impl, s)) Erase(*reg, c);
    });
}

// Beyond this many released objects one sweep of each registry is cheaper than erasing one by one.
constexpr size_t kOneByOneLimit = 64;
}  // namespace

size_t detail::NewRegistrySlot(TypedCast cast) {
    Casts().push_back(cast);
    return Casts().size() - 1;
}

const std::vector<detail::TypedComponent>& detail::RegisteredComponents(size_t slot) {
    static const std::vector<TypedComponent> none;
    if (!EngineAccess::HasEngine()) return none;
    auto& impl = EngineAccess::Impl();
    if (TypeRegistry* reg = Built(impl, slot)) return reg->items;
    // First query of the type in this engine: every component attached and not yet released.
    auto reg = std::make_unique<TypeRegistry>();
    TypedCast cast = Casts()[slot];
    for (GameObject* g : impl.allObjects) {
        if (!g) continue;
        for (auto& c : EngineAccess::Components(*g)) {
            if (void* t = cast(c.get())) reg->items.push_back({c.get(), t});
        }
    }
    if (impl.registries.size() <= slot) impl.registries.resize(slot + 1);
    impl.registries[slot] = std::move(reg);
    return impl.registries[slot]->items;
}

void EngineAccess::FileComponent(Component& c) {
    auto& impl = Impl();
    if (impl.registries.empty()) return;
    ForEachSlotOf(c, [&](size_t s) {
        if (TypeRegistry* reg = Built(impl, s)) Insert(*reg, c, Casts()[s](&c));
    });
}

void EngineAccess::UnfileReleased(const std::vector<GameObject*>& objects,
                                  const std::vector<GameObject*>& owners) {
    auto& impl = Impl();
    if (impl.registries.empty()) return;
    if (objects.size() > kOneByOneLimit) {
        for (auto& reg : impl.registries) {
            if (!reg) continue;
            std::erase_if(reg->items, [](const detail::TypedComponent& e) {
                return !e.component->IsAlive() || !e.component->gameObject()->IsAlive();
            });
        }
        return;
    }
    for (GameObject* g : objects) {
        for (auto& c : Components(*g)) Unfile(impl, *c);
    }
    for (GameObject* g : owners) {
        if (!g->IsAlive()) continue;  // among `objects`
        for (auto& c : Components(*g)) {
            if (!c->IsAlive()) Unfile(impl, *c);
        }
    }
}

}  // namespace engine
