// RenderList: the live renderable components of one kind, in creation order. The components enter
// themselves on construction (copies too) and leave on destruction, so the renderer walks these
// lists rather than every object of the scene. Destroyed objects stay listed until their memory is
// freed at the end of the frame: readers skip objects that are not alive or not active.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class RenderList {
  public:
    // Transient: the list changes whenever a renderable of the kind is made or freed.
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        // Short-lived renderables (shots, effects) are the recent ones, while a scene's teardown frees
        // the oldest first: look from both ends. Each item is listed once.
        auto& v = Items();
        for (size_t lo = 0, hi = v.size(); lo < hi; ++lo) {
            if (v[--hi] == item) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(hi));
                return;
            }
            if (v[lo] == item) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(lo));
                return;
            }
        }
    }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
