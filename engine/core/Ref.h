// Ref<T>: a non-owning handle to a GameObject or Component that reads as none once it is destroyed.
//
// It is also how a manager publishes itself: `static inline engine::Ref<T> instance;`, set when it
// wakes (`if (!instance) instance = this;` where the first one wins, `instance = this;` where the last
// one does). A destroyed manager's instance reads none from the end of its OnDestroy, so nothing has to
// clear it and no caller can reach freed memory through it.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// While an object hierarchy is being cloned, every Ref copied into the clone is recorded here so that
// references into the source hierarchy can be pointed at their copies afterwards.
struct RefFixup {
    void* ref;
    void (*rebind)(void* ref, Object* target);
    Lifetime* oldTarget;
};
struct CloneContext {
    std::vector<RefFixup>& fixups;  // the cloner's (kept) list
};
// Defined here with its constant initialiser, so that every user reads it directly: through an
// extern declaration GCC reaches it by a wrapper whose address UBSan's null check misreads.
inline thread_local CloneContext* tl_cloneContext = nullptr;
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : life_(o.lifeBlock()), ptr_(o.rawPointer()) {
        Record();
    }
    Ref(const Ref& o) : life_(o.life_), ptr_(o.ptr_) { Record(); }
    Ref(Ref&& o) noexcept : life_(std::move(o.life_)), ptr_(o.ptr_) { Record(); }
    Ref& operator=(const Ref& o) = default;
    Ref& operator=(Ref&& o) noexcept = default;
    Ref& operator=(T* p) { return *this = Ref(p); }
    ~Ref() { Forget(); }

    // The object, or nullptr when none was set or it has been destroyed.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a destroyed or empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Converts to the raw pointer (nullptr when gone), so `if (ref)` tests liveness.
    operator T*() const { return get(); }

    // Identity comparison; every destroyed or empty handle equals none. The pointer form is a
    // template so that it matches `T*` and `const T*` exactly: a plain `const T*` parameter ties with
    // the built-in pointer comparison (through operator T*) under C++20's rewritten comparisons.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    requires std::is_convertible_v<U*, const T*>
    bool operator==(U* p) const { return get() == p; }

    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    const std::shared_ptr<Lifetime>& lifeBlock() const { return life_; }
    T* rawPointer() const { return ptr_; }

  private:
    void Record() {
        if (detail::tl_cloneContext && life_) {
            detail::tl_cloneContext->fixups.push_back({this, &Ref::Rebind, life_.get()});
        }
    }
    void Forget() {
        if (!detail::tl_cloneContext) return;
        auto& f = detail::tl_cloneContext->fixups;
        for (size_t i = f.size(); i-- > 0;) {
            if (f[i].ref == this) {
                f.erase(f.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    static void Rebind(void* self, Object* target) {
        auto* r = static_cast<Ref*>(self);
        T* t = dynamic_cast<T*>(target);
        if (!t) return;
        r->life_ = t->life();
        r->ptr_ = t;
    }

    std::shared_ptr<Lifetime> life_;
    T* ptr_ = nullptr;
};

// True when p is set and alive (for raw pointers held within one frame).
inline bool IsAlive(const Object* p) {
    return p && p->IsAlive();
}

}  // namespace engine
