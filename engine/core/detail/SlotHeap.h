// Per-thread size-class slots for the engine's small, often made blocks (objects, components,
// lifetime blocks, routine frames, short lists).
//
// A block of up to kLargest bytes comes from its class's free list (a pop) or is cut from the
// thread's current chunk; a freed block goes onto the freeing thread's list of its class. A thread
// keeps a bounded number of free slots per class: beyond that, a batch goes to a process-wide depot
// that every thread draws on before it cuts new slots, and a thread that ends hands all of its free
// slots and the rest of its chunk to the depot. Chunks are cut from large regions shared by all
// threads and are never given back to the system; freed slots are reused. Larger blocks, and every block in
// sanitizer builds (so that the sanitizer checks each one), go to the general allocator.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LEGION_SLOT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEGION_SLOT_HEAP 0
#endif
#endif
#ifndef LEGION_SLOT_HEAP
#define LEGION_SLOT_HEAP 1
#endif

namespace engine::detail {

// The general allocator's delete, sized where the compiler has sized deallocation (so that a
// sanitizer checks the size too).
inline void GlobalDelete(void* p, [[maybe_unused]] std::size_t size) noexcept {
#if defined(__cpp_sized_deallocation)
    ::operator delete(p, size);
#else
    ::operator delete(p);
#endif
}

#if LEGION_SLOT_HEAP
struct SlotHeap {
    // Classes of 16 bytes up to 1 KB, then of 256 bytes up to 4 KB (growing lists of effects and
    // shots); every class size is a multiple of 16 and so aligned for any ordinary type.
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kFineLimit = 1024;
    static constexpr std::size_t kCoarseGrain = 256;
    static constexpr std::size_t kLargest = 4096;
    static constexpr std::size_t kFineClasses = kFineLimit / kGrain;
    static constexpr std::size_t kClasses = kFineClasses + (kLargest - kFineLimit) / kCoarseGrain;

    // For 1 <= size <= kLargest.
    static constexpr std::size_t ClassOf(std::size_t size) {
        return size <= kFineLimit ? (size - 1) / kGrain
                                  : kFineClasses + (size - kFineLimit - 1) / kCoarseGrain;
    }
    static constexpr std::size_t SizeOf(std::size_t c) {
        return c < kFineClasses ? (c + 1) * kGrain : kFineLimit + (c - kFineClasses + 1) * kCoarseGrain;
    }

    struct Free {
        Free* next;
    };
    Free* free[kClasses] = {};
    std::uint32_t count[kClasses] = {};
    std::uint32_t keep[kClasses] = {};  // most free slots kept per class; all 0 until first set up
    char* at = nullptr;                 // the uncut rest of the current chunk
    char* end = nullptr;
    std::uint8_t state = 0;  // 0 fresh, 1 set up (hands its slots back at thread end), 2 handed back

    void* TakeSlow(std::size_t c);
    void GiveSlow(std::size_t c);
    void SetUp();
    void HandBack();
};

inline constinit thread_local SlotHeap t_slotHeap;
// Batches of free slots waiting in the depot, per class (read without its lock: a hint).
inline std::atomic<std::uint32_t> g_depotBatches[SlotHeap::kClasses] = {};

// A block of `size` bytes, aligned for any ordinary type. Throws std::bad_alloc as operator new does.
inline void* TakeSlot(std::size_t size) {
    if (size - 1 >= SlotHeap::kLargest) return ::operator new(size);  // 0 wraps round too
    const std::size_t c = SlotHeap::ClassOf(size);
    SlotHeap& h = t_slotHeap;
    if (SlotHeap::Free* s = h.free[c]) {
        h.free[c] = s->next;
        --h.count[c];
        return s;
    }
    // Slots others handed back are used before new ones are cut.
    const std::size_t slot = SlotHeap::SizeOf(c);
    if (static_cast<std::size_t>(h.end - h.at) >= slot &&
        g_depotBatches[c].load(std::memory_order_relaxed) == 0) {
        void* p = h.at;
        h.at += slot;
        return p;
    }
    return h.TakeSlow(c);
}

// Frees a block from TakeSlot(size), on any thread; `size` must be the size it was taken with.
inline void GiveSlot(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size - 1 >= SlotHeap::kLargest) {
        GlobalDelete(p, size);
        return;
    }
    const std::size_t c = SlotHeap::ClassOf(size);
    SlotHeap& h = t_slotHeap;
    auto* s = static_cast<SlotHeap::Free*>(p);
    s->next = h.free[c];
    h.free[c] = s;
    if (++h.count[c] > h.keep[c]) h.GiveSlow(c);
}
#else
inline void* TakeSlot(std::size_t size) {
    return ::operator new(size);
}
inline void GiveSlot(void* p, std::size_t size) noexcept {
    GlobalDelete(p, size);
}
#endif

// A standard allocator over the slots (for shared blocks and containers of engine types).
template <class T>
struct SlotAllocator {
    using value_type = T;

    SlotAllocator() = default;
    template <class U>
    SlotAllocator(const SlotAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(TakeSlot(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { GiveSlot(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SlotAllocator<U>&) const noexcept {
        return true;
    }
};

// For tests: the slots free on this thread and in the depot for blocks of `size` bytes (0 in
// sanitizer builds).
std::size_t FreeSlotsOnThisThread(std::size_t size);
std::size_t FreeSlotsInDepot(std::size_t size);

}  // namespace engine::detail
