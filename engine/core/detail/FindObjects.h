// Template bodies of FindObjectsOfType over the engine's object registry.
#pragma once

#include <vector>

namespace engine {
class GameObject;
namespace detail {
// Every object of every loaded scene in creation order, destroyed ones included until the frame ends.
const std::vector<GameObject*>& AllObjects();
}  // namespace detail

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (GameObject* g : detail::AllObjects()) {
        if (!g->IsAlive() || !g->activeInHierarchy()) continue;
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* FindObjectOfType() {
    for (GameObject* g : detail::AllObjects()) {
        if (!g->IsAlive() || !g->activeInHierarchy()) continue;
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}
}  // namespace engine
