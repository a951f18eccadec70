// Scratch vectors kept between calls, one per nesting level, for walks that may run inside one another.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace engine::detail {

// Take() lends the vector of the next level (empty, with the room it grew to before); the lease gives
// it back, cleared, when it ends. Leases end in the reverse order of their taking (nested calls).
// Not shared between threads: keep one per thread or use it from the main thread only.
template <class T>
class ScratchStack {
  public:
    class Lease {
      public:
        explicit Lease(ScratchStack& s) : stack_(s), list_(s.Next()) {}
        ~Lease() {
            list_.clear();
            --stack_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

      private:
        ScratchStack& stack_;
        std::vector<T>& list_;
    };

    Lease Take() { return Lease(*this); }

  private:
    std::vector<T>& Next() {
        if (depth_ == levels_.size()) levels_.emplace_back();  // a deque keeps the other levels in place
        return levels_[depth_++];
    }
    std::deque<std::vector<T>> levels_;
    std::size_t depth_ = 0;
};

}  // namespace engine::detail
