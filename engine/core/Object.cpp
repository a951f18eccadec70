// Object identity: creation ids and lifetime blocks.
#include "engine/core/Object.h"

#include <cstddef>
#include <new>

namespace engine {
namespace {
uint64_t g_nextId = 1;

#if defined(__SANITIZE_ADDRESS__)
#define LEGION_LIFETIME_SLOTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEGION_LIFETIME_SLOTS 0
#endif
#endif
#ifndef LEGION_LIFETIME_SLOTS
#define LEGION_LIFETIME_SLOTS 1
#endif

#if LEGION_LIFETIME_SLOTS
// Every object makes a lifetime block (with its shared counts), more often than anything else is
// made: the blocks come from fixed-size slots that cost a few instructions where the general
// allocator costs a hundred or more, and lie side by side for the liveness checks. A block may be let
// go on any thread, so each thread keeps its own free slots; slots are cut from chunks that last as
// long as the program. Sanitizer builds use the general allocator, which checks every block.
constexpr size_t kSlot = 32;
constexpr size_t kChunk = 64 * 1024;

struct SlotPool {
    struct Free {
        Free* next;
    };
    Free* free = nullptr;
    char* at = nullptr;
    char* end = nullptr;

    void* Take() {
        if (Free* s = free) {
            free = s->next;
            return s;
        }
        if (at == end) {
            at = static_cast<char*>(::operator new(kChunk));
            end = at + kChunk;
        }
        void* p = at;
        at += kSlot;
        return p;
    }
    void Give(void* p) {
        auto* s = static_cast<Free*>(p);
        s->next = free;
        free = s;
    }
};
thread_local SlotPool t_slots;

template <class T>
struct SlotAllocator {
    using value_type = T;
    static constexpr bool kFits = sizeof(T) <= kSlot && alignof(T) <= alignof(std::max_align_t);

    SlotAllocator() = default;
    template <class U>
    SlotAllocator(const SlotAllocator<U>&) {}

    T* allocate(size_t n) {
        if (kFits && n == 1) return static_cast<T*>(t_slots.Take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (kFits && n == 1) {
            t_slots.Give(p);
            return;
        }
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const SlotAllocator<U>&) const {
        return true;
    }
};

std::shared_ptr<Lifetime> NewLifetime() {
    static_assert(SlotAllocator<Lifetime>::kFits);
    return std::allocate_shared<Lifetime>(SlotAllocator<Lifetime>{});
}
#else
std::shared_ptr<Lifetime> NewLifetime() {
    return std::make_shared<Lifetime>();
}
#endif
}  // namespace

Object::Object() : life_(NewLifetime()), id_(g_nextId++) {
    life_->object = this;
}

Object::Object(const Object&) : Object() {}

Object::Object(Placeholder) : life_(NewLifetime()), id_(0) {
    life_->object = this;
    life_->alive = false;
}

Object::~Object() {
    life_->alive = false;
    life_->object = nullptr;
}

}  // namespace engine
