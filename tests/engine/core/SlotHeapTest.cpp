// Size-class slots: objects, components and raw blocks made and freed in waves, on several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/detail/SlotHeap.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A component that fills its payload with a mark of its own and can tell whether it still holds it:
// two live parts given one block overwrite each other's marks.
template <size_t N>
class Marked : public Behaviour {
  public:
    Marked() { Fill(); }
    Marked(const Marked& o) : Behaviour(o) { Fill(); }
    bool Intact() const {
        for (size_t i = 0; i < N; ++i) {
            if (payload_[i] != Mark(i)) return false;
        }
        return true;
    }

  private:
    unsigned char Mark(size_t i) const {
        return static_cast<unsigned char>((InstanceId() * 131 + i * 7) & 0xff);
    }
    void Fill() {
        for (size_t i = 0; i < N; ++i) payload_[i] = Mark(i);
    }
    unsigned char payload_[N];
};
using Small = Marked<8>;      // the smallest classes
using Mid = Marked<300>;      // a middle class
using Large = Marked<900>;    // near the largest fine class
using Coarse = Marked<2000>;  // a coarse class
using Huge = Marked<5000>;    // beyond the classes: the general allocator

struct Span {
    uintptr_t from, to;
    const char* what;
};

// Every live block's span; false (with a note) where two overlap.
bool Disjoint(std::vector<Span> spans, std::string* note) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].from < spans[i - 1].to) {
            *note = std::string(spans[i - 1].what) + " overlaps " + spans[i].what;
            return false;
        }
    }
    return true;
}

template <class T>
void AddSpan(std::vector<Span>& spans, const T* p, const char* what) {
    auto at = reinterpret_cast<uintptr_t>(p);
    spans.push_back({at, at + sizeof(T), what});
}

class SlotHeapTest : public EngineTest {};

TEST_F(SlotHeapTest, ObjectsAndComponentsMadeInWavesNeverShareABlockAndFreedBlocksAreReused) {
    std::mt19937 rng(7);
    std::vector<GameObject*> live;
    std::set<uintptr_t> freedParts;  // parts freed by the last wave's release
    size_t reused = 0, made = 0;
    for (int wave = 0; wave < 8; ++wave) {
        // Make: objects with a mix of parts, some as children, some as copies of a live one.
        for (int i = 0; i < 400; ++i) {
            GameObject* g;
            if (!live.empty() && i % 7 == 0) {
                g = Instantiate(*live[rng() % live.size()]);
            } else {
                Transform* parent =
                    !live.empty() && i % 5 == 0 ? live[rng() % live.size()]->transform() : nullptr;
                g = GameObject::Create("o", parent);
                if (i % 2 == 0) g->AddComponent<Small>();
                if (i % 3 == 0) g->AddComponent<Mid>();
                if (i % 4 == 0) g->AddComponent<Large>();
                if (i % 6 == 0) g->AddComponent<Coarse>();
                if (i % 11 == 0) g->AddComponent<Huge>();
            }
            for (auto& c : g->components()) {
                made += 1;
                reused += freedParts.count(reinterpret_cast<uintptr_t>(c.get()));
            }
            live.push_back(g);
        }
        // Destroy about half (a parent takes its children), free them at the frame's end.
        freedParts.clear();
        std::vector<GameObject*> kept;
        std::shuffle(live.begin(), live.end(), rng);
        for (size_t i = 0; i < live.size(); ++i) {
            if (live[i]->IsAlive() && i % 2 == 0) Destroy(live[i]);
        }
        for (GameObject* g : live) {
            if (g->IsAlive()) {
                kept.push_back(g);
            } else {
                for (auto& c : g->components()) freedParts.insert(reinterpret_cast<uintptr_t>(c.get()));
            }
        }
        Step();
        live = kept;

        // Every live object, transform and part in a block of its own, marks intact.
        std::vector<Span> spans;
        int broken = 0;
        for (GameObject* g : live) {
            AddSpan(spans, g, "object");
            AddSpan(spans, g->transform(), "transform");
            auto parts = [&](auto* none, const char* what) {
                for (auto* c : g->GetComponents<std::remove_pointer_t<decltype(none)>>()) {
                    AddSpan(spans, c, what);
                    broken += c->Intact() ? 0 : 1;
                }
            };
            parts(static_cast<Small*>(nullptr), "small");
            parts(static_cast<Mid*>(nullptr), "mid");
            parts(static_cast<Large*>(nullptr), "large");
            parts(static_cast<Coarse*>(nullptr), "coarse");
            parts(static_cast<Huge*>(nullptr), "huge");
        }
        std::string note;
        EXPECT_TRUE(Disjoint(spans, &note)) << "wave " << wave << ": " << note;
        EXPECT_EQ(broken, 0) << "wave " << wave;
    }
#if LEGION_SLOT_HEAP
    // The parts of each wave after the first mostly take the blocks the wave before freed.
    EXPECT_GT(reused, made / 4);
#else
    (void)reused;
    (void)made;
#endif
}

// Raw blocks on four threads at once, each block filled with its owner's mark and checked before it
// goes; a quarter of each wave is freed by another thread than the one that took it.
TEST(SlotHeap, BlocksTakenAndFreedOnSeveralThreadsKeepTheirOwnersMarks) {
    constexpr size_t kSizes[] = {1, 16, 17, 32, 48, 200, 250, 1000, 1024, 1025, 4000, 4096, 4097, 6000};
    struct Block {
        unsigned char* p;
        size_t size;
        unsigned char mark;
    };
    std::mutex handLock;
    std::vector<Block> handed;  // taken on one thread, to be freed on another
    std::vector<int> broken(4, 0);
    auto fill = [](const Block& b) { std::memset(b.p, b.mark, b.size); };
    auto intact = [](const Block& b) {
        for (size_t i = 0; i < b.size; ++i) {
            if (b.p[i] != b.mark) return false;
        }
        return true;
    };
    auto work = [&](int who) {
        std::mt19937 rng(static_cast<unsigned>(who) + 1);
        std::vector<Block> mine;
        for (int wave = 0; wave < 30; ++wave) {
            for (int i = 0; i < 300; ++i) {
                size_t size = kSizes[rng() % std::size(kSizes)];
                Block b{static_cast<unsigned char*>(detail::TakeSlot(size)), size,
                        static_cast<unsigned char>(who * 60 + wave + 1)};
                fill(b);
                mine.push_back(b);
            }
            std::shuffle(mine.begin(), mine.end(), rng);
            std::vector<Block> others;
            {
                std::lock_guard<std::mutex> g(handLock);
                others.swap(handed);
                handed.assign(mine.end() - 75, mine.end());
            }
            mine.resize(mine.size() - 75);
            for (const Block& b : others) {
                broken[static_cast<size_t>(who)] += !intact(b);
                detail::GiveSlot(b.p, b.size);
            }
            // Free half of its own, keep the rest for later waves.
            size_t half = mine.size() / 2;
            for (size_t i = 0; i < half; ++i) {
                broken[static_cast<size_t>(who)] += !intact(mine[i]);
                detail::GiveSlot(mine[i].p, mine[i].size);
            }
            mine.erase(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(half));
        }
        for (const Block& b : mine) {
            broken[static_cast<size_t>(who)] += !intact(b);
            detail::GiveSlot(b.p, b.size);
        }
    };
    std::vector<std::thread> threads;
    for (int who = 0; who < 4; ++who) threads.emplace_back(work, who);
    for (auto& t : threads) t.join();
    for (const Block& b : handed) {
        broken[0] += !intact(b);
        detail::GiveSlot(b.p, b.size);
    }
    EXPECT_EQ(broken, std::vector<int>(4, 0));
}

// Fresh chunks for every thread are cut from shared regions of memory: blocks that four threads hold
// at once, several regions' worth, never overlap and keep their owners' marks.
TEST(SlotHeap, BlocksCutAtOnceOnSeveralThreadsAcrossRegionsNeverOverlap) {
    constexpr size_t kSize = 96, kBlocks = 25000;  // 2.4 MB a thread
    std::vector<std::vector<unsigned char*>> held(4);
    std::vector<std::thread> threads;
    for (size_t who = 0; who < 4; ++who) {
        threads.emplace_back([&, who] {
            for (size_t i = 0; i < kBlocks; ++i) {
                auto* p = static_cast<unsigned char*>(detail::TakeSlot(kSize));
                std::memset(p, static_cast<int>(who + 1), kSize);
                held[who].push_back(p);
            }
        });
    }
    for (auto& t : threads) t.join();
    std::vector<Span> spans;
    int broken = 0;
    for (size_t who = 0; who < 4; ++who) {
        for (unsigned char* p : held[who]) {
            auto at = reinterpret_cast<uintptr_t>(p);
            spans.push_back({at, at + kSize, "block"});
            broken +=
                static_cast<size_t>(std::count(p, p + kSize, static_cast<unsigned char>(who + 1))) != kSize;
        }
    }
    std::string note;
    EXPECT_TRUE(Disjoint(spans, &note)) << note;
    EXPECT_EQ(broken, 0);
    for (auto& blocks : held) {
        for (unsigned char* p : blocks) detail::GiveSlot(p, kSize);
    }
}

// What a thread frees beyond what it keeps goes to the depot, and what it holds when it ends goes
// there too; another thread then reuses those blocks before it cuts new ones.
TEST(SlotHeap, AThreadKeepsABoundedShareAndHandsTheRestBackForOthers) {
#if LEGION_SLOT_HEAP
    struct Case {
        size_t size;
        int blocks;
    };
    const Case cases[] = {{48, 3000}, {48, 30000}, {1024, 100}, {1024, 2000}, {16, 40000}, {3000, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes x " << c.blocks);
        // Threads of earlier tests may have left blocks of this class in the shared store, and the new
        // thread would take those first; held here, every block it frees is one it cut itself.
        std::vector<void*> held;
        while (detail::FreeSlotsInDepot(c.size) > 0) held.push_back(detail::TakeSlot(c.size));
        const size_t depotBefore = detail::FreeSlotsInDepot(c.size);
        std::set<void*> taken;
        size_t keptOnThread = 0, depotAtEnd = 0;
        std::thread([&] {
            std::vector<void*> blocks;
            for (int i = 0; i < c.blocks; ++i) blocks.push_back(detail::TakeSlot(c.size));
            taken.insert(blocks.begin(), blocks.end());
            for (void* p : blocks) detail::GiveSlot(p, c.size);
            keptOnThread = detail::FreeSlotsOnThisThread(c.size);
            depotAtEnd = detail::FreeSlotsInDepot(c.size);
        }).join();
        EXPECT_EQ(taken.size(), static_cast<size_t>(c.blocks));  // no block handed out twice
        EXPECT_LE(keptOnThread, std::max<size_t>(256 * 1024 / c.size, 256) + 1);
        EXPECT_EQ(keptOnThread + depotAtEnd - depotBefore, static_cast<size_t>(c.blocks));
        // The thread has ended: everything it held is in the depot.
        EXPECT_EQ(detail::FreeSlotsInDepot(c.size) - depotBefore, static_cast<size_t>(c.blocks));

        // This thread first uses up its own free blocks, then takes the ended thread's.
        std::vector<void*> own;
        for (size_t n = detail::FreeSlotsOnThisThread(c.size); n > 0; --n)
            own.push_back(detail::TakeSlot(c.size));
        std::vector<void*> again;
        for (int i = 0; i < c.blocks; ++i) again.push_back(detail::TakeSlot(c.size));
        size_t fromThread = 0;
        for (void* p : again) fromThread += taken.count(p);
        EXPECT_EQ(fromThread, static_cast<size_t>(c.blocks));
        EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), again.size());
        for (void* p : again) detail::GiveSlot(p, c.size);
        for (void* p : own) detail::GiveSlot(p, c.size);
        for (void* p : held) detail::GiveSlot(p, c.size);
    }
#else
    GTEST_SKIP() << "sanitizer build: blocks come from the general allocator";
#endif
}

}  // namespace
