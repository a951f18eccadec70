// FindObjectsOfType from the per-type registries against the walk over every object, as objects come and go.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A base type and one derived from it (found by both queries), a plain component, and a type first
// queried when the scene is already full.
class Mark : public Behaviour {};
class Marked : public Mark {
  public:
    void Update() override {}
};
class Plain : public Component {};
class LateQueried : public Behaviour {};

enum class Op {
    Create,
    AddComponent,
    DestroyObject,
    DestroyComponent,
    Toggle,
    Reparent,
    Clone,
    Step,
    Many,
    Load
};

struct Pattern {
    const char* name;
    std::vector<Op> ops;  // drawn at random, with creation twice as likely
    int rounds;
};

class TypeRegistryTest : public EngineTest {
  protected:
    template <class T>
    void ExpectAsScan(const std::string& where) {
        std::vector<T*> scan = detail::FindObjectsOfTypeByScan<T>();
        EXPECT_EQ(FindObjectsOfType<T>(), scan) << where << " (" << scan.size() << " by the scan)";
        EXPECT_EQ(FindObjectOfType<T>(), scan.empty() ? nullptr : scan.front()) << where;
        // The registry holds every component attached and not yet released, inactive and dead ones too:
        // nothing freed stays in it.
        std::vector<Component*> attached, registered;
        for (GameObject* g : detail::AllObjects()) {
            if (!g) continue;
            for (const auto& c : g->components()) {
                if (dynamic_cast<T*>(c.get())) attached.push_back(c.get());
            }
        }
        for (const detail::TypedComponent& e : detail::RegisteredComponents(detail::RegistrySlotOf<T>())) {
            registered.push_back(e.component);
        }
        EXPECT_EQ(registered, attached) << where;
    }
    void ExpectAllAsScan(const std::string& where, bool lateQueried) {
        ExpectAsScan<Mark>(where);
        ExpectAsScan<Marked>(where);
        ExpectAsScan<Plain>(where);
        ExpectAsScan<Transform>(where);
        if (lateQueried) ExpectAsScan<LateQueried>(where);
    }

    GameObject* Pick() {
        std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
        if (pool.empty()) return nullptr;
        return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)].get();
    }
    void AddSome(GameObject& g) {
        int n = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int i = 0; i < n; ++i) {
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
                case 0:
                    g.AddComponent<Mark>();
                    break;
                case 1:
                    g.AddComponent<Marked>();
                    break;
                case 2:
                    g.AddComponent<Plain>();
                    break;
                default:
                    g.AddComponent<LateQueried>();
                    break;
            }
        }
    }
    void Create() {
        GameObject* parent = rng() % 3 == 0 ? Pick() : nullptr;
        GameObject* g = GameObject::Create("o", parent ? parent->transform() : nullptr);
        AddSome(*g);
        pool.emplace_back(g);
    }
    void Apply(Op op) {
        GameObject* g = Pick();
        switch (op) {
            case Op::Create:
                Create();
                break;
            case Op::AddComponent:
                if (g) AddSome(*g);  // an older object: its components go in the middle of the registries
                break;
            case Op::DestroyObject:
                if (g) Destroy(g);
                break;
            case Op::DestroyComponent:
                if (g && g->components().size() > 1) {
                    size_t i = std::uniform_int_distribution<size_t>(1, g->components().size() - 1)(rng);
                    Destroy(g->components()[i].get());
                }
                break;
            case Op::Toggle:
                if (g) g->SetActive(!g->activeSelf());
                break;
            case Op::Reparent:
                if (GameObject* p = Pick(); g && p != g) {
                    // Under another object (a descendant is refused and logged) or back to the root.
                    g->transform()->SetParent(rng() % 4 == 0 || !p ? nullptr : p->transform(),
                                              rng() % 2 == 0);
                }
                break;
            case Op::Clone:
                if (g) {
                    GameObject* p = rng() % 2 == 0 ? Pick() : nullptr;
                    pool.emplace_back(Instantiate(*g, p ? p->transform() : nullptr));
                }
                break;
            case Op::Step:
                Step();
                break;
            case Op::Many:
                // More deaths in one frame than are taken out one by one.
                for (int i = 0; i < 80; ++i) Create();
                for (int i = 0; i < 80; ++i) {
                    if (GameObject* d = Pick()) Destroy(d);
                }
                break;
            case Op::Load:
                if (g && !g->transform()->parent() && g->scene() != SceneManager::PersistentScene()) {
                    SceneManager::DontDestroyOnLoad(g);
                }
                SceneManager::LoadScene("next");
                break;
        }
    }

    std::mt19937 rng;
    std::vector<Ref<GameObject>> pool;
};

// Patterns of a scene's life, each a mix of operations applied in random order.
std::vector<Pattern> Patterns() {
    using enum Op;
    return {
        {"creations only", {Create, AddComponent}, 60},
        {"creations and deaths", {Create, DestroyObject, DestroyComponent, Step}, 120},
        {"activation", {Create, Toggle, Step}, 100},
        {"re-parenting under active and inactive parents", {Create, Toggle, Reparent, Step}, 120},
        {"clones", {Create, AddComponent, Clone, DestroyObject, Toggle, Step}, 120},
        {"many deaths in one frame", {Create, Many, DestroyComponent, Step}, 30},
        {"scene loads", {Create, Toggle, Reparent, Load, Step}, 60},
        {"everything",
         {Create, AddComponent, DestroyObject, DestroyComponent, Toggle, Reparent, Clone, Step, Many, Load},
         200},
    };
}

TEST_F(TypeRegistryTest, FindsWhatTheWalkOverEveryObjectFinds) {
    SceneManager::RegisterScene("next", [this](Scene&) {
        for (int i = 0; i < 5; ++i) Create();
    });
    unsigned seed = 1;
    for (const Pattern& p : Patterns()) {
        SCOPED_TRACE(p.name);
        // A fresh engine per pattern: registries are built on a type's first query in an engine.
        pool.clear();
        eng.reset();
        eng = std::make_unique<Engine>();
        rng.seed(seed++);
        for (int round = 0; round < p.rounds; ++round) {
            Op op = p.ops[std::uniform_int_distribution<size_t>(0, p.ops.size())(rng) % p.ops.size()];
            Apply(op);
            std::string where = "round " + std::to_string(round);
            ExpectAllAsScan(where, round >= p.rounds / 2);
            if (::testing::Test::HasFailure()) return;
        }
        Step();
        ExpectAllAsScan("after the last frame", true);
    }
}

}  // namespace
