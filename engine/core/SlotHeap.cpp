// Size-class slots: the slow paths (cutting chunks, the depot shared by threads, thread end).
#include "engine/core/detail/SlotHeap.h"

#include <sys/mman.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::detail {

#if LEGION_SLOT_HEAP
namespace {
constexpr std::size_t kChunk = 64 * 1024;
// Chunks are cut from regions of this size, aligned to it and asked to be backed by huge pages: a
// scene build that makes thousands of objects then takes a few page faults instead of one per 4 KB
// page (on a virtual machine each costs microseconds). Where the system has no huge pages the
// advice is ignored and the region fills page by page as before.
constexpr std::size_t kRegion = 2 * 1024 * 1024;
// What a thread keeps free per class before handing a batch to the depot: a main thread that
// tears a battle down and builds the next one reuses its own slots without the depot's lock.
constexpr std::size_t kKeepBytes = 256 * 1024;

struct Batch {
    SlotHeap::Free* head;
    std::uint32_t count;
};

// Slots and chunk rests handed back by threads; never destroyed (blocks may be freed during the
// program's exit, after static objects have gone).
struct Depot {
    std::mutex lock;
    std::vector<Batch> batches[SlotHeap::kClasses];
    std::vector<std::pair<char*, char*>> rests;
    std::atomic<std::uint32_t> restCount{0};
};

// A fresh chunk of kChunk bytes, cut from the process's current region (regions are never unmapped).
char* NewChunk() {
    static std::mutex lock;
    static char* at = nullptr;
    static char* end = nullptr;
    std::lock_guard<std::mutex> g(lock);
    if (at == end) {
        // Twice the size mapped so that an aligned region lies inside; the unaligned rests go back.
        void* m = ::mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return static_cast<char*>(::operator new(kChunk));
        char* base = static_cast<char*>(m);
        auto addr = reinterpret_cast<std::uintptr_t>(base);
        char* aligned = base + ((kRegion - addr % kRegion) % kRegion);
        if (aligned > base) ::munmap(base, static_cast<std::size_t>(aligned - base));
        char* tail = aligned + kRegion;
        if (tail < base + 2 * kRegion) ::munmap(tail, static_cast<std::size_t>(base + 2 * kRegion - tail));
        ::madvise(aligned, kRegion, MADV_HUGEPAGE);
        at = aligned;
        end = aligned + kRegion;
    }
    char* chunk = at;
    at += kChunk;
    return chunk;
}

Depot& TheDepot() {
    static Depot* depot = new Depot;
    return *depot;
}

// Its destructor runs when its thread ends and hands the thread's slots back.
struct HandBackAtThreadEnd {
    bool armed = false;
    ~HandBackAtThreadEnd() {
        if (armed) t_slotHeap.HandBack();
    }
};
thread_local HandBackAtThreadEnd t_handBack;

constexpr std::size_t SlotSize(std::size_t c) {
    return SlotHeap::SizeOf(c);
}
static_assert(SlotHeap::ClassOf(1024) == 63 && SlotHeap::ClassOf(1025) == 64 &&
              SlotHeap::SizeOf(SlotHeap::kClasses - 1) == SlotHeap::kLargest);
}  // namespace

void SlotHeap::SetUp() {
    if (state != 0) return;
    for (std::size_t c = 0; c < kClasses; ++c) keep[c] = static_cast<std::uint32_t>(kKeepBytes / SlotSize(c));
    state = 1;
    t_handBack.armed = true;
}

void* SlotHeap::TakeSlow(std::size_t c) {
    SetUp();
    Depot& d = TheDepot();
    if (g_depotBatches[c].load(std::memory_order_relaxed) != 0) {
        std::lock_guard<std::mutex> g(d.lock);
        if (!d.batches[c].empty()) {
            Batch b = d.batches[c].back();
            d.batches[c].pop_back();
            g_depotBatches[c].fetch_sub(1, std::memory_order_relaxed);
            free[c] = b.head->next;
            count[c] = b.count - 1;
            return b.head;
        }
    }
    const std::size_t size = SlotSize(c);
    if (static_cast<std::size_t>(end - at) < size) {
        // The rest of the old chunk (less than one slot of this class) is left unused.
        char* fresh = nullptr;
        char* freshEnd = nullptr;
        if (d.restCount.load(std::memory_order_relaxed) != 0) {
            std::lock_guard<std::mutex> g(d.lock);
            for (std::size_t i = 0; i < d.rests.size(); ++i) {
                if (static_cast<std::size_t>(d.rests[i].second - d.rests[i].first) < size) continue;
                std::tie(fresh, freshEnd) = d.rests[i];
                d.rests[i] = d.rests.back();
                d.rests.pop_back();
                d.restCount.fetch_sub(1, std::memory_order_relaxed);
                break;
            }
        }
        if (!fresh) {
            fresh = NewChunk();
            freshEnd = fresh + kChunk;
        }
        at = fresh;
        end = freshEnd;
    }
    void* p = at;
    at += size;
    return p;
}

void SlotHeap::GiveSlow(std::size_t c) {
    if (state == 0) {
        SetUp();
        if (count[c] <= keep[c]) return;
    }
    if (state != 1) return;  // handed back: the thread is ending, keep what it frees now
    // Hand the older half of the list to the depot, so that the slots freed last are used first.
    const std::uint32_t kept = keep[c] / 2;
    Free* last = free[c];
    for (std::uint32_t i = 1; i < kept; ++i) last = last->next;
    Batch b{last->next, count[c] - kept};
    last->next = nullptr;
    count[c] = kept;
    Depot& d = TheDepot();
    std::lock_guard<std::mutex> g(d.lock);
    d.batches[c].push_back(b);
    g_depotBatches[c].fetch_add(1, std::memory_order_relaxed);
}

void SlotHeap::HandBack() {
    Depot& d = TheDepot();
    std::lock_guard<std::mutex> g(d.lock);
    for (std::size_t c = 0; c < kClasses; ++c) {
        if (free[c]) {
            d.batches[c].push_back(Batch{free[c], count[c]});
            g_depotBatches[c].fetch_add(1, std::memory_order_relaxed);
        }
        free[c] = nullptr;
        count[c] = 0;
        keep[c] = UINT32_MAX;
    }
    // A rest too small for the largest class is left: it would make every later cut search the list.
    if (static_cast<std::size_t>(end - at) >= kLargest) {
        d.rests.emplace_back(at, end);
        d.restCount.fetch_add(1, std::memory_order_relaxed);
    }
    at = end = nullptr;
    state = 2;
}

std::size_t FreeSlotsOnThisThread(std::size_t size) {
    if (size - 1 >= SlotHeap::kLargest) return 0;
    return t_slotHeap.count[SlotHeap::ClassOf(size)];
}

std::size_t FreeSlotsInDepot(std::size_t size) {
    if (size - 1 >= SlotHeap::kLargest) return 0;
    Depot& d = TheDepot();
    std::lock_guard<std::mutex> g(d.lock);
    std::size_t n = 0;
    for (const Batch& b : d.batches[SlotHeap::ClassOf(size)]) n += b.count;
    return n;
}
#else
std::size_t FreeSlotsOnThisThread(std::size_t) {
    return 0;
}
std::size_t FreeSlotsInDepot(std::size_t) {
    return 0;
}
#endif

}  // namespace engine::detail
