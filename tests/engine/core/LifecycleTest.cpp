// Lifecycle timing: Awake, OnEnable, Start, steps, OnDisable and OnDestroy, and prefab construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "engine/services/MainThreadQueue.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Recorder;
using Log = std::vector<std::string>;

namespace {
class LifecycleTest : public EngineTest {};

// Writes its object's name into a shared log on every Update: the update loop's order.
class UpdateOrder : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    void Update() override {
        if (log) log->push_back(gameObject()->name);
    }
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectAwakesAtOnceAndStartsBeforeFirstStep) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&log, "r");
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable"}));
    EXPECT_FALSE(r->started());
    Step(0.02);
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update"}));
}

TEST_F(LifecycleTest, PrefabFieldsAreSetBeforeAwakeAndStartWaitsForTheCreatorToReturn) {
    Prefab p{"unit", [&](GameObject& root) {
                 auto* r = root.AddComponent<Recorder>();
                 r->log = &log;
                 r->id = "root";
                 auto* child = GameObject::Create("child", root.transform());
                 auto* rc = child->AddComponent<Recorder>();
                 rc->log = &log;
                 rc->id = "child";
                 log.push_back("factory done");
             }};
    GameObject* go = Instantiate(p, Vec3{1, 2, 3}, Quat::identity());
    log.push_back("returned");
    EXPECT_EQ(log, (Log{"factory done", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                        "returned"}));
    EXPECT_EQ(go->transform()->position(), (Vec3{1, 2, 3}));
    log.clear();
    Step(0.02);
    EXPECT_EQ(log, (Log{"root.Start", "child.Start", "root.FixedUpdate", "child.FixedUpdate", "root.Update",
                        "child.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationInTheOrderTheyAreActivated) {
    auto* a = GameObject::Create("a");
    a->SetActive(false);
    auto* b = GameObject::Create("b");
    b->SetActive(false);
    auto* ra = a->AddComponent<Recorder>();
    ra->log = &log;
    ra->id = "a";
    auto* rb = b->AddComponent<Recorder>();
    rb->log = &log;
    rb->id = "b";
    Step();
    EXPECT_TRUE(log.empty());
    b->SetActive(true);
    a->SetActive(true);
    EXPECT_EQ(log, (Log{"b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable"}));
}

class Looper : public Behaviour {
  public:
    int ticks = 0;
    Routine Loop() {
        while (true) {
            co_await NextFrame();
            ticks++;
        }
    }
    void Start() override { StartCoroutine(Loop()); }
};

TEST_F(LifecycleTest, DeactivatingStopsRoutinesAndCallsOnDisable) {
    auto* go = GameObject::Create("a");
    auto* l = go->AddComponent<Looper>();
    go->AddComponent<Recorder>(&log, "r");
    Frames(3);
    int before = l->ticks;
    EXPECT_GT(before, 0);
    go->SetActive(false);
    EXPECT_EQ(log.back(), "r.OnDisable");
    EXPECT_EQ(l->RunningRoutineCount(), 0);
    Frames(3);
    EXPECT_EQ(l->ticks, before);
    go->SetActive(true);
    EXPECT_EQ(log.back(), "r.OnEnable");
    Frames(3);
    EXPECT_EQ(l->ticks, before);  // Start ran once only; the stopped routine does not come back
}

TEST_F(LifecycleTest, DestroyedObjectsLeaveFindsQueriesAndLoopsAtOnce) {
    auto* parent = GameObject::Create("parent");
    parent->SetTag("PlayerHero");
    parent->layer = 12;
    auto* col = parent->AddComponent<SphereCollider>();
    col->radius = 1;
    auto* child = GameObject::Create("child", parent->transform());
    auto* rc = child->AddComponent<Recorder>(&log, "r");
    Ref<GameObject> pref(parent);
    Ref<Recorder> cref(rc);
    Step();

    Destroy(parent);
    EXPECT_EQ(pref, nullptr);
    EXPECT_EQ(cref, nullptr);
    EXPECT_EQ(GameObject::FindWithTag("PlayerHero"), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5, LayerMask::kEverything).empty());
    EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable", "r.OnDestroy"}));
    Step();  // the memory goes at the end of this frame; the handles stay safe
    EXPECT_EQ(cref.get(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), 0);
}

// Lifetime blocks are reused once no handle is left: waves of objects made and destroyed, their
// handles kept, let go at once or let go on another thread. Every handle of a destroyed object reads
// none, every live one reads its object, and no two handles share a block.
TEST_F(LifecycleTest, HandlesKeepTheirOwnLifetimeBlocksWhileFreedBlocksAreReused) {
    enum class Fate { Live, DestroyedKept, DestroyedDropped, DroppedOnAThread };
    const Fate fates[] = {Fate::Live, Fate::DestroyedKept, Fate::DestroyedDropped, Fate::DroppedOnAThread};
    std::vector<std::pair<Ref<GameObject>, GameObject*>> live;
    std::vector<Ref<GameObject>> dead;
    for (int wave = 0; wave < 5; ++wave) {
        std::vector<Ref<GameObject>> elsewhere;
        for (int i = 0; i < 2000; ++i) {
            auto* go = GameObject::Create("o");
            switch (fates[(i + wave) % 4]) {
                case Fate::Live:
                    live.emplace_back(go, go);
                    break;
                case Fate::DestroyedKept:
                    dead.emplace_back(go);
                    Destroy(go);
                    break;
                case Fate::DestroyedDropped:
                    Destroy(go);
                    break;
                case Fate::DroppedOnAThread:
                    elsewhere.emplace_back(go);
                    Destroy(go);
                    break;
            }
        }
        Step();  // frees the destroyed objects
        std::thread([handles = std::move(elsewhere)]() mutable { handles.clear(); }).join();
    }
    std::set<const Lifetime*> blocks;
    int wrong = 0;
    for (auto& [ref, object] : live) {
        wrong += ref.get() == object && object->IsAlive() ? 0 : 1;
        blocks.insert(ref.lifeBlock().get());
    }
    for (auto& ref : dead) {
        wrong += ref.get() == nullptr ? 0 : 1;
        blocks.insert(ref.lifeBlock().get());
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(blocks.size(), live.size() + dead.size());
    EXPECT_EQ(live.size(), 2500u);
}

// Deaths leave nulls in the update lists, the object registry and the scene, which are compacted once
// the nulls are a share of them: each pattern must leave exactly the survivors, in their order, the
// next frame, with parents, clones and lone components among the dead.
TEST_F(LifecycleTest, DeathsLeaveEveryListAndTheOthersKeepTheirOrder) {
    struct Case {
        const char* name;
        int objects;
        std::vector<int> destroyed;  // object indices destroyed whole
        std::vector<int> lone;       // object indices whose Recorder alone is destroyed
    };
    const Case cases[] = {
        {"first", 6, {0}, {}},
        {"last", 6, {5}, {}},
        {"middle and a lone component", 8, {3}, {5}},
        {"a parent takes its children", 8, {1}, {}},
        {"every other", 12, {0, 2, 4, 6, 8, 10}, {1}},
        {"a third of 200 at once", 200, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> order;
        std::vector<GameObject*> objs;
        for (int i = 0; i < c.objects; ++i) {
            // Object 2 is a child of object 1; odd objects past 4 are clones of object 4.
            GameObject* g = i > 4 && i % 2 == 1
                                ? Instantiate(*objs[4])
                                : GameObject::Create("o", i == 2 ? objs[1]->transform() : nullptr);
            if (!g->GetComponent<Recorder>()) g->AddComponent<Recorder>();
            if (!g->GetComponent<UpdateOrder>()) g->AddComponent<UpdateOrder>();
            g->GetComponent<UpdateOrder>()->log = &order;
            g->name = "o" + std::to_string(i);
            objs.push_back(g);
        }
        Step();
        std::vector<int> dead = c.destroyed;
        if (std::string(c.name) == "a third of 200 at once") {
            for (int i = 0; i < c.objects; i += 3) dead.push_back(i);
        }
        std::set<int> gone(dead.begin(), dead.end());
        if (gone.count(1)) gone.insert(2);
        for (int i : dead) Destroy(objs[static_cast<size_t>(i)]);
        for (int i : c.lone) Destroy(objs[static_cast<size_t>(i)]->GetComponent<Recorder>());
        Step();
        std::vector<std::string> want, got;
        for (int i = 0; i < c.objects; ++i) {
            if (!gone.count(i) && !std::count(c.lone.begin(), c.lone.end(), i))
                want.push_back("o" + std::to_string(i));
        }
        int before = 0;
        std::vector<Recorder*> rs = FindObjectsOfType<Recorder>();
        for (Recorder* r : rs) {
            got.push_back(r->gameObject()->name);
            before += r->updates;
        }
        EXPECT_EQ(got, want);
        order.clear();
        Step();
        std::vector<std::string> survivors;
        for (int i = 0; i < c.objects; ++i) {
            if (!gone.count(i)) survivors.push_back("o" + std::to_string(i));
        }
        EXPECT_EQ(order, survivors);  // the surviving objects update in their creation order
        int after = 0;
        for (Recorder* r : rs) after += r->updates;
        EXPECT_EQ(after - before, static_cast<int>(want.size()));  // each survivor updated once, no dead one
        size_t living = 0;
        for (int i = 0; i < c.objects; ++i) living += gone.count(i) ? 0 : 1;
        size_t registered = 0;
        for (GameObject* g : engine::detail::AllObjects()) registered += g && g->name[0] == 'o' ? 1 : 0;
        EXPECT_EQ(registered, living);
        for (int i = 0; i < c.objects; ++i) {
            if (!gone.count(i)) Destroy(objs[static_cast<size_t>(i)]);
        }
        Step();
    }
}

// A few deaths and births every frame, as in a battle: the lists fill with nulls, are compacted now and
// then, and in every frame the living update once each in creation order and are all that finds see.
TEST_F(LifecycleTest, DeathsAndBirthsEveryFrameKeepEveryListInCreationOrder) {
    std::vector<std::string> order;
    std::vector<GameObject*> living;  // creation order
    int made = 0;
    auto make = [&](GameObject* parent) {
        GameObject* g =
            GameObject::Create("o" + std::to_string(made++), parent ? parent->transform() : nullptr);
        g->AddComponent<Recorder>();
        g->AddComponent<UpdateOrder>()->log = &order;
        living.push_back(g);
        return g;
    };
    for (int i = 0; i < 120; ++i) make(nullptr);
    Step();
    uint32_t draw = 12345;
    auto next = [&](size_t n) {
        draw = draw * 1103515245u + 12345u;
        return static_cast<size_t>((draw >> 8) % n);
    };
    for (int frame = 0; frame < 150; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // 0-3 deaths (now and then a parent with its new child), 0-2 births.
        for (size_t d = next(4); d > 0 && !living.empty(); --d) {
            GameObject* victim = living[next(living.size())];
            if (next(5) == 0) make(victim);
            Destroy(victim);
            std::erase_if(living, [](GameObject* g) { return !g->IsAlive(); });
        }
        for (size_t b = next(3); b > 0; --b) make(nullptr);
        order.clear();
        Step();
        std::vector<std::string> want;
        for (GameObject* g : living) want.push_back(g->name);
        EXPECT_EQ(order, want);
        std::vector<std::string> found, registered;
        for (Recorder* r : FindObjectsOfType<Recorder>()) found.push_back(r->gameObject()->name);
        EXPECT_EQ(found, want);
        for (GameObject* g : engine::detail::AllObjects()) {
            if (g && g->name[0] == 'o') registered.push_back(g->name);
        }
        EXPECT_EQ(registered, want);
        std::vector<std::string> roots;
        for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) roots.push_back(g->name);
        std::vector<std::string> wantRoots;
        for (GameObject* g : living) {
            if (!g->transform()->parent()) wantRoots.push_back(g->name);
        }
        EXPECT_EQ(roots, wantRoots);
    }
}

// Behaviours join the update passes when they start. Objects made inactive and woken frames later, put
// to sleep and woken again, made and destroyed among the others: in every frame each pass runs the living
// active ones once each in creation order, and one destroyed in its own Start runs in none.
TEST_F(LifecycleTest, BehavioursStartingLateRunInTheirCreationPlaceInEveryPass) {
    struct Logs {
        std::vector<std::string> fixed, update, late;
    } logs;
    class Passes : public Behaviour {
      public:
        Logs* logs = nullptr;
        bool dieInStart = false;
        void Start() override {
            if (dieInStart) Destroy(gameObject());
        }
        void FixedUpdate() override { logs->fixed.push_back(gameObject()->name); }
        void Update() override { logs->update.push_back(gameObject()->name); }
        void LateUpdate() override { logs->late.push_back(gameObject()->name); }
    };
    // Creation order; held by references, since a destroyed object's memory goes at its frame's end.
    std::vector<Ref<GameObject>> all;
    int made = 0;
    auto make = [&](bool active, bool dieInStart) {
        GameObject* g = GameObject::Create("o" + std::to_string(made++));
        if (!active) g->SetActive(false);
        auto* p = g->AddComponent<Passes>();
        p->logs = &logs;
        p->dieInStart = dieInStart;
        all.emplace_back(g);
    };
    for (int i = 0; i < 60; ++i) make(i % 3 != 0, false);
    uint32_t draw = 777;
    auto next = [&](size_t n) {
        draw = draw * 1103515245u + 12345u;
        return static_cast<size_t>((draw >> 8) % n);
    };
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::erase_if(all, [](const Ref<GameObject>& g) { return g == nullptr; });
        // Wake two, put one to sleep, destroy up to two, make up to three (some inactive, now and then
        // one that destroys itself in its Start).
        for (int w = 0; w < 2 && !all.empty(); ++w) all[next(all.size())]->SetActive(true);
        if (!all.empty()) all[next(all.size())]->SetActive(next(2) == 0);
        for (size_t d = next(3); d > 0 && !all.empty(); --d) Destroy(all[next(all.size())]);
        for (size_t b = next(4); b > 0; --b) make(next(3) != 0, next(6) == 0);
        logs = {};
        // One frame of one physics step (0.02 s), so each pass runs once.
        Step(0.02);
        std::vector<std::string> want;
        for (const Ref<GameObject>& g : all) {
            if (g != nullptr && g->IsAlive() && g->activeSelf()) want.push_back(g->name);
        }
        EXPECT_EQ(logs.fixed, want);
        EXPECT_EQ(logs.update, want);
        EXPECT_EQ(logs.late, want);
    }
}

// A change made by one behaviour during a pass to another behaviour, its object or its parent decides
// at once whether the other runs later in the same pass; one placed before the actor already ran (or
// did not) and takes the change from the next pass on. The Update pass of the frame sees the change.
TEST_F(LifecycleTest, ChangesDuringAPassDecideTheRestOfThatPass) {
    struct Logs {
        std::vector<std::string> fixed, update;
    } logs;
    class Actor : public Behaviour {
      public:
        Logs* logs = nullptr;
        std::function<void()> act;  // run once, in this behaviour's next FixedUpdate
        void FixedUpdate() override {
            logs->fixed.push_back(gameObject()->name);
            if (auto a = std::exchange(act, nullptr)) a();
        }
        void Update() override { logs->update.push_back(gameObject()->name); }
    };
    enum class Before { Nothing, Disabled, Inactive, ParentInactive, NeverStarted };
    using Act = std::function<void(Actor & target)>;
    const Act disable = [](Actor& t) { t.SetEnabled(false); };
    const Act enable = [](Actor& t) { t.SetEnabled(true); };
    const Act deactivate = [](Actor& t) { t.gameObject()->SetActive(false); };
    const Act activate = [](Actor& t) { t.gameObject()->SetActive(true); };
    const Act parentOff = [](Actor& t) { t.transform()->parent()->gameObject()->SetActive(false); };
    const Act parentOn = [](Actor& t) { t.transform()->parent()->gameObject()->SetActive(true); };
    const Act destroyObject = [](Actor& t) { Destroy(t.gameObject()); };
    const Act destroyComponent = [](Actor& t) { Destroy(&t); };
    const Act disableAndEnable = [](Actor& t) {
        t.SetEnabled(false);
        t.SetEnabled(true);
    };
    struct Case {
        const char* name;
        int target;  // o1 acts on o0 (already run), o2 (not yet run) or itself
        Before before;
        Act act;
        Log pass, next;  // the fixed pass of the change (the frame's Update pass runs `next`), the next one
    };
    const Log all{"o0", "o1", "o2"};
    const Case cases[] = {
        {"later one disabled", 2, Before::Nothing, disable, {"o0", "o1"}, {"o0", "o1"}},
        {"later one enabled", 2, Before::Disabled, enable, all, all},
        {"later one disabled and enabled again", 2, Before::Nothing, disableAndEnable, all, all},
        {"later object deactivated", 2, Before::Nothing, deactivate, {"o0", "o1"}, {"o0", "o1"}},
        {"later object activated", 2, Before::Inactive, activate, all, all},
        {"later object's parent deactivated", 2, Before::Nothing, parentOff, {"o0", "o1"}, {"o0", "o1"}},
        {"later object's parent activated", 2, Before::ParentInactive, parentOn, all, all},
        {"later object destroyed", 2, Before::Nothing, destroyObject, {"o0", "o1"}, {"o0", "o1"}},
        {"later behaviour destroyed", 2, Before::Nothing, destroyComponent, {"o0", "o1"}, {"o0", "o1"}},
        {"later one first activated starts after the pass",
         2,
         Before::NeverStarted,
         activate,
         {"o0", "o1"},
         all},
        {"earlier one disabled", 0, Before::Nothing, disable, all, {"o1", "o2"}},
        {"earlier one enabled", 0, Before::Disabled, enable, {"o1", "o2"}, all},
        {"earlier object activated", 0, Before::Inactive, activate, {"o1", "o2"}, all},
        {"earlier object destroyed", 0, Before::Nothing, destroyObject, all, {"o1", "o2"}},
        {"the actor disables itself", 1, Before::Nothing, disable, all, {"o0", "o2"}},
        {"the actor deactivates itself", 1, Before::Nothing, deactivate, all, {"o0", "o2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Actor*> actors;
        std::vector<GameObject*> roots;
        for (int i = 0; i < 3; ++i) {
            GameObject* parent = GameObject::Create("p" + std::to_string(i));
            GameObject* g = GameObject::Create("o" + std::to_string(i), parent->transform());
            if (i == c.target && c.before == Before::NeverStarted) g->SetActive(false);
            auto* a = g->AddComponent<Actor>();
            a->logs = &logs;
            actors.push_back(a);
            roots.push_back(parent);
        }
        Step(0.02);
        Actor& target = *actors[static_cast<size_t>(c.target)];
        if (c.before == Before::Disabled) target.SetEnabled(false);
        if (c.before == Before::Inactive) target.gameObject()->SetActive(false);
        if (c.before == Before::ParentInactive) roots[static_cast<size_t>(c.target)]->SetActive(false);
        Act act = c.act;
        actors[1]->act = [&target, act] { act(target); };
        logs = {};
        Step(0.02);
        EXPECT_EQ(logs.fixed, c.pass);
        EXPECT_EQ(logs.update, c.next);
        logs = {};
        Step(0.02);
        EXPECT_EQ(logs.fixed, c.next);
        for (GameObject* r : roots) Destroy(r);
        Step(0.02);
    }
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameSeconds) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 3.0f);
    eng->RunGameSeconds(2.9);
    EXPECT_NE(ref, nullptr);
    eng->RunGameSeconds(0.2);
    EXPECT_EQ(ref, nullptr);
}

// Delayed destroys against a plain list of requests read in order at every frame end: random asks
// (equal, tiny, not-a-number, infinite and whole-frame delays, asks again, destroys at once, asks made
// by a destroyed object's OnDestroy), each object gone at the same frame end and in the same order.
TEST_F(LifecycleTest, DelayedDestroysGoAtTheirFrameEndInTheOrderAsked) {
    struct Marker : Behaviour {
        Log* log = nullptr;
        Ref<GameObject> next;  // asked to go `delay` seconds after this one goes
        float delay = 0;
        void OnDestroy() override {
            log->push_back(gameObject()->name);
            if (next) Destroy(next.get(), delay);
        }
    };
    struct Ask {
        int who;
        double due;
    };
    const float frame = 1.0f / 60;
    const float delays[] = {frame, 2 * frame, 0.5f, 0.5f, 1e-12f, 0.013f, 0.3f, 1.7f, NAN, INFINITY, 0, -1};
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        std::vector<Ref<GameObject>> objs;
        std::vector<Marker*> markers;
        for (int i = 0; i < 60; ++i) {
            auto* g = GameObject::Create("o" + std::to_string(i));
            auto* m = g->AddComponent<Marker>();
            m->log = &log;
            objs.emplace_back(g);
            markers.push_back(m);
        }
        // A third of them ask for another's destroy when they go.
        std::vector<int> nextOf(objs.size(), -1);
        std::vector<float> delayOf(objs.size(), 0);
        for (size_t i = 0; i < objs.size(); i += 3) {
            nextOf[i] = static_cast<int>(rng() % objs.size());
            delayOf[i] = delays[rng() % std::size(delays)];
            markers[i]->next = objs[static_cast<size_t>(nextOf[i])];
            markers[i]->delay = delayOf[i];
        }
        std::vector<Ask> asks;
        std::vector<bool> gone(objs.size());
        Log want;
        std::function<void(int, double, std::vector<Ask>&)> goes = [&](int who, double now,
                                                                       std::vector<Ask>& later) {
            if (gone[static_cast<size_t>(who)]) return;
            gone[static_cast<size_t>(who)] = true;
            want.push_back("o" + std::to_string(who));
            const int next = nextOf[static_cast<size_t>(who)];
            const float delay = delayOf[static_cast<size_t>(who)];
            if (next < 0 || gone[static_cast<size_t>(next)]) return;
            if (delay <= 0) {
                goes(next, now, later);
            } else {
                later.push_back({next, now + delay});
            }
        };
        log.clear();
        for (int f = 0; f < 150; ++f) {
            for (int k = 0; k < 3; ++k) {
                int who = static_cast<int>(rng() % objs.size());
                if (gone[static_cast<size_t>(who)]) continue;
                float d = delays[rng() % std::size(delays)];
                const double now = Time::timeAsDouble();
                Destroy(objs[static_cast<size_t>(who)].get(), d);
                if (d <= 0) {
                    goes(who, now, asks);
                } else {
                    asks.push_back({who, now + d});
                }
            }
            Step(frame);
            const double dueBy = Time::timeAsDouble() + 1e-9;
            std::vector<Ask> kept, later;
            for (const Ask& a : asks) {
                if (a.due > dueBy) {
                    kept.push_back(a);
                } else {
                    goes(a.who, Time::timeAsDouble(), later);
                }
            }
            asks = kept;
            asks.insert(asks.end(), later.begin(), later.end());
            ASSERT_EQ(log, want) << "seed " << seed << " frame " << f;
        }
        for (auto& o : objs) {
            if (o) Destroy(o.get());
        }
        Step(frame);
    }
}

TEST_F(LifecycleTest, DestroyInsideOwnUpdateIsSafe) {
    class SelfDestruct : public Behaviour {
      public:
        void Update() override { Destroy(gameObject()); }
    };
    auto* go = GameObject::Create("a");
    go->AddComponent<SelfDestruct>();
    Ref<GameObject> ref(go);
    Frames(2);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, ComponentLookupsOnSelfChildrenAndParent) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    auto* rLeaf = leaf->AddComponent<Recorder>();
    auto* rRoot = root->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponent<Recorder>(), rRoot);
    EXPECT_EQ(rLeaf->transform(), leaf->transform());
    EXPECT_EQ(leaf->transform()->transform(), leaf->transform());
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), rLeaf);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), rLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), rRoot);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    Destroy(rLeaf);
    EXPECT_EQ(leaf->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, CloneCopiesFieldsChildrenAndPointsInnerReferencesAtTheCopies) {
    class Holder : public Behaviour {
      public:
        Ref<GameObject> icon;
        Ref<GameObject> outside;
        int value = 0;
    };
    auto* outside = GameObject::Create("outside");
    auto* src = GameObject::Create("slot");
    auto* icon = GameObject::Create("Icon", src->transform());
    auto* h = src->AddComponent<Holder>();
    h->icon = icon;
    h->outside = outside;
    h->value = 7;
    src->SetActive(false);

    GameObject* copy = Instantiate(*src);
    EXPECT_FALSE(copy->activeSelf());
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    EXPECT_EQ(hc->transform(), copy->transform());
    EXPECT_EQ(hc->icon.get(), copy->transform()->Find("Icon")->gameObject());
    EXPECT_NE(hc->icon.get(), icon);
    EXPECT_EQ(hc->outside.get(), outside);
}

// The engine keeps a clone's lists for the next clone; a clone made while another is being copied (here
// from a component's copy) has lists of its own. Each copy points its inner references at its own
// copies, and only a copy's root takes "(Clone)", long names as short ones.
TEST_F(LifecycleTest, CloneMadeWhileAnotherIsCopiedAndTheNextCloneEachPointAtTheirOwnCopies) {
    class Holder : public Behaviour {
      public:
        Holder() = default;
        Holder(const Holder& o) : Behaviour(o), icon(o.icon), outside(o.outside) {
            if (o.cloneWhenCopied) made = Instantiate(*o.cloneWhenCopied);
        }
        Ref<GameObject> icon;
        Ref<GameObject> outside;
        const GameObject* cloneWhenCopied = nullptr;  // not copied
        GameObject* made = nullptr;
    };
    auto* outside = GameObject::Create("outside");
    auto makeSlot = [&](const std::string& name, const std::string& iconName) {
        auto* slot = GameObject::Create(name);
        auto* h = slot->AddComponent<Holder>();
        h->icon = GameObject::Create(iconName, slot->transform());
        h->outside = outside;
        return slot;
    };
    GameObject* inner = makeSlot("an inner slot with a long name", "InnerIcon");
    GameObject* outer = makeSlot("outer", "OuterIcon");
    outer->GetComponent<Holder>()->cloneWhenCopied = inner;

    auto expectOwnCopies = [&](GameObject* copy, const std::string& name, const std::string& iconName) {
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_EQ(copy->name, name + "(Clone)");
        auto* h = copy->GetComponent<Holder>();
        ASSERT_NE(h, nullptr) << name;
        Transform* iconCopy = copy->transform()->Find(iconName);
        ASSERT_NE(iconCopy, nullptr) << name;
        EXPECT_EQ(iconCopy->gameObject()->name, iconName);
        EXPECT_EQ(h->icon.get(), iconCopy->gameObject()) << name;
        EXPECT_EQ(h->outside.get(), outside) << name;
    };
    GameObject* first = Instantiate(*outer);
    expectOwnCopies(first, "outer", "OuterIcon");
    GameObject* made = first->GetComponent<Holder>()->made;
    expectOwnCopies(made, "an inner slot with a long name", "InnerIcon");
    GameObject* second = Instantiate(*outer);
    expectOwnCopies(second, "outer", "OuterIcon");
    EXPECT_NE(second->GetComponent<Holder>()->icon.get(), first->GetComponent<Holder>()->icon.get());
    GameObject* third = Instantiate(*inner);
    expectOwnCopies(third, "an inner slot with a long name", "InnerIcon");
    EXPECT_NE(third->GetComponent<Holder>()->icon.get(), made->GetComponent<Holder>()->icon.get());
}

TEST_F(LifecycleTest, ScenesReplaceEachOtherAndThePersistentSceneSurvives) {
    SceneManager::RegisterScene("Intro", [](Scene&) { GameObject::Create("intro-ui"); });
    SceneManager::RegisterScene("Game", [](Scene&) { GameObject::Create("board"); });
    ASSERT_TRUE(SceneManager::LoadScene("Intro"));
    auto* login = GameObject::Create("login");
    SceneManager::DontDestroyOnLoad(login);
    auto op = SceneManager::LoadSceneAsync("Game");
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("intro-ui"), nullptr);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(GameObject::Find("intro-ui"), nullptr);
    EXPECT_NE(GameObject::Find("board"), nullptr);
    EXPECT_NE(GameObject::Find("login"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(LifecycleTest, FindsReturnActiveObjectsInCreationOrder) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* c = GameObject::Create("c");
    for (auto* g : {a, b, c}) g->SetTag("EnemyHero");
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("EnemyHero"), (std::vector<GameObject*>{a, c}));
}

TEST_F(LifecycleTest, ServiceAnswersArriveFromTheLoopNotInsideTheCall) {
    int delivered = 0;
    MainThreadQueue::Main().Post([&] { delivered++; });
    EXPECT_EQ(delivered, 0);
    Step();
    EXPECT_EQ(delivered, 1);
    Step();
    EXPECT_EQ(delivered, 1);
}

}  // namespace
