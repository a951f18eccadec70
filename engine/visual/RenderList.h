// RenderList: the live renderable components of one kind, in creation order. The components enter
// themselves on construction (copies too) and leave on destruction, so the renderer walks these
// lists rather than every object of the scene. Destroyed objects stay listed until their memory is
// freed at the end of the frame: readers skip objects that are not alive or not active.
#pragma once

#include <algorithm>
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
        // Short-lived renderables (shots, effects) are the recent ones, effects of one kind tend to go
        // in the order they came, and a scene's teardown frees the oldest first: look from both ends and
        // both ways from the place of the last removal. Each item is listed once.
        auto& v = Items();
        const size_t n = v.size();
        const size_t from = std::min(LastPlace(), n);
        for (size_t d = 0; d < n; ++d) {
            size_t at = n;
            if (v[n - 1 - d] == item) {
                at = n - 1 - d;
            } else if (v[d] == item) {
                at = d;
            } else if (from + d < n && v[from + d] == item) {
                at = from + d;
            } else if (d < from && v[from - 1 - d] == item) {
                at = from - 1 - d;
            }
            if (at < n) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
                LastPlace() = at;
                return;
            }
        }
    }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static size_t& LastPlace() {
        static size_t place = 0;
        return place;
    }
};

}  // namespace engine
