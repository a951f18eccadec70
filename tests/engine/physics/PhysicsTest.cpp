// Overlap and ray queries: creation order, layer masks, scale, rotation, activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class PhysicsTest : public EngineTest {
  protected:
    SphereCollider* Sphere(const char* name, Vec3 pos, float r, int layer) {
        auto* g = GameObject::Create(name);
        g->layer = layer;
        g->transform()->SetPosition(pos);
        auto* c = g->AddComponent<SphereCollider>();
        c->radius = r;
        return c;
    }
    BoxCollider* Box(const char* name, Vec3 pos, Vec3 size, int layer) {
        auto* g = GameObject::Create(name);
        g->layer = layer;
        g->transform()->SetPosition(pos);
        auto* c = g->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject()->name);
        return out;
    }
};

TEST_F(PhysicsTest, OverlapReturnsCreationOrderFilteredByMask) {
    Sphere("far", {3, 0, 0}, 0.5f, layers::kEnemy);
    Sphere("near", {0.5f, 0, 0}, 0.5f, layers::kEnemy);
    Sphere("mine", {0, 0, 0}, 0.5f, layers::kPlayer);
    Box("castle", {0, 0, 2}, {1, 1, 1}, layers::kEnemyCasle);
    int enemyMask = LayerMask::GetMask({"enemy", "enemyCasle"});
    EXPECT_EQ(enemyMask, 40960);
    EXPECT_EQ(LayerMask::GetMask({"player", "playerCasle"}), 20480);
    EXPECT_EQ(LayerMask::Bit(LayerMask::NameToLayer("Grid")), 2048);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, enemyMask)),
              (std::vector<std::string>{"near", "castle"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.6f, enemyMask)),
              (std::vector<std::string>{"far", "near", "castle"}));
}

TEST_F(PhysicsTest, ScaleRotationAndParentsAreHonoured) {
    auto* s = Sphere("big", {0, 0, 0}, 0.5f, 0);
    s->transform()->SetLocalScale({4, 1, 1});  // radius grows with the largest axis: 2
    EXPECT_EQ(Physics::OverlapSphere({2.9f, 0, 0}, 1.0f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({3.1f, 0, 0}, 1.0f).size(), 0u);

    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
    auto* b = Box("long", {0, 0, 0}, {4, 1, 1}, 1);
    b->transform()->SetParent(parent->transform(), false);
    // Turned 90 degrees about y, the 4-long x side lies along z.
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 1.9f}, 0.05f, LayerMask::Bit(1)).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({11.9f, 0, 0}, 0.05f, LayerMask::Bit(1)).size(), 0u);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNotFound) {
    auto* a = Sphere("a", {0, 0, 0}, 1, 0);
    auto* b = Sphere("b", {0, 0, 0}, 1, 0);
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    a->SetEnabled(true);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestAndRaycastAllSortsByDistance) {
    Box("cell2", {0, 0, 5}, {1, 1, 1}, layers::kGrid);
    Box("cell1", {0, 0, 2}, {1, 1, 1}, layers::kGrid);
    Sphere("unit", {0, 0, 3.5f}, 0.25f, layers::kPlayer);
    Ray ray{{0, 0, -10}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, LayerMask::Bit(layers::kGrid)));
    EXPECT_EQ(hit.collider->gameObject()->name, "cell1");
    EXPECT_NEAR(hit.distance, 11.5f, 1e-4f);
    auto all = Physics::RaycastAll(ray, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].collider->gameObject()->name, "unit");
    EXPECT_FALSE(Physics::Raycast(ray, hit, 5, LayerMask::Bit(layers::kGrid)));
}

// The indexed overlap query against the scan of every collider: random boards of spheres and boxes
// (some parented, turned, scaled), changed between queries as a battle changes them (moved, resized,
// re-parented, put to sleep with their children and woken, destroyed, new ones made); every query
// must return the same colliders in the same order.
TEST_F(PhysicsTest, IndexedOverlapReturnsWhatTheScanOfEveryColliderReturns) {
    struct Board {
        unsigned seed;
        int colliders;
        float spread;  // board half-width
    };
    const Board boards[] = {{1, 40, 6}, {2, 300, 30}, {3, 120, 80}, {4, 60, 1.5f}};
    for (const Board& b : boards) {
        std::mt19937 rng(b.seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<Collider*> made;
        auto make = [&] {
            Vec3 at{uni(-b.spread, b.spread), uni(-1, 1), uni(-b.spread, b.spread)};
            int layer = static_cast<int>(rng() % 4) + 8;
            Collider* c = rng() % 2 ? static_cast<Collider*>(Sphere("s", at, uni(0.1f, 3), layer))
                                    : Box("b", at, {uni(0.1f, 4), uni(0.1f, 2), uni(0.1f, 4)}, layer);
            // Spheres centred on the up axis (as bodies are), off it, or on the object.
            if (auto* sph = dynamic_cast<SphereCollider*>(c); sph && rng() % 3 != 0)
                sph->center = rng() % 2 ? Vec3{0, uni(-1, 2), 0} : Vec3{uni(-1, 1), uni(-1, 1), uni(-1, 1)};
            if (rng() % 5 == 0) c->transform()->SetRotation(Quat::Euler(0, uni(0, 360), 0));
            if (rng() % 6 == 0) c->transform()->SetLocalScale({uni(0.5f, 3), 1, uni(0.5f, 3)});
            if (rng() % 4 == 0 && !made.empty()) {
                c->transform()->SetParent(made[rng() % made.size()]->transform(), rng() % 2 == 0);
            }
            made.push_back(c);
        };
        for (int i = 0; i < b.colliders; ++i) make();
        // The world values a collider keeps from its filing are the ones its transform and shape give
        // now: composed afresh here, bit for bit.
        auto same = [](Vec3 a, Vec3 b) {
            return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
                   std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
                   std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
        };
        auto expectFresh = [&](const char* when, int round) {
            for (Collider* c : made) {
                if (!c->IsAlive()) continue;
                Transform* t = c->transform();
                Vec3 s = t->lossyScale();
                Vec3 probe = t->position() + Vec3{2.5f, 0.5f, -1.5f};
                if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
                    ASSERT_TRUE(same(sph->WorldCenter(), t->TransformPoint(sph->center.get())))
                        << when << " " << round;
                    float r = sph->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
                    ASSERT_EQ(sph->WorldRadius(), r) << when << " " << round;
                } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                    Vec3 z = box->size.get();
                    Vec3 h{std::fabs(z.x * s.x) * 0.5f, std::fabs(z.y * s.y) * 0.5f,
                           std::fabs(z.z * s.z) * 0.5f};
                    Vec3 at = t->TransformPoint(box->center.get());
                    ASSERT_EQ(box->WorldCenter(), at) << when << " " << round;
                    ASSERT_EQ(box->WorldHalfExtents(), h) << when << " " << round;
                    Quat q = t->rotation();
                    Vec3 l = q.Inverse() * (probe - at);
                    Vec3 in{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y),
                            std::clamp(l.z, -h.z, h.z)};
                    ASSERT_EQ(box->ClosestPoint(probe), at + q * in) << when << " " << round;
                }
            }
        };
        std::vector<Collider*> indexed, scanned;
        std::vector<Ref<GameObject>> asleep;
        for (int round = 0; round < 40; ++round) {
            for (int q = 0; q < 25; ++q) {
                Vec3 at{uni(-b.spread, b.spread), uni(-1, 1), uni(-b.spread, b.spread)};
                float r = q == 0 ? b.spread * 3 : uni(0, 6);
                int mask =
                    q % 3 == 0 ? LayerMask::kEverything : LayerMask::Bit(8 + q % 4) | LayerMask::Bit(9);
                Physics::OverlapSphere(at, r, mask, indexed);
                Physics::OverlapSphereLinear(at, r, mask, scanned);
                ASSERT_EQ(indexed, scanned) << "board " << b.seed << " round " << round << " query " << q;
                Physics::OverlapSphereLocal(at, r, mask, indexed);
                ASSERT_EQ(indexed, scanned)
                    << "local: board " << b.seed << " round " << round << " query " << q;
            }
            expectFresh("after the queries", round);
            // Change the board between rounds.
            for (int k = 0; k < 8 && !made.empty(); ++k) {
                Collider* c = made[rng() % made.size()];
                if (!c->gameObject()->IsAlive()) continue;
                switch (rng() % 10) {
                    case 0:
                        c->transform()->SetPosition(c->transform()->position() +
                                                    Vec3{uni(-3, 3), 0, uni(-3, 3)});
                        break;
                    case 1:
                        if (auto* box = dynamic_cast<BoxCollider*>(c))
                            box->size = Vec3{uni(0.1f, 6), 1, uni(0.1f, 6)};
                        if (auto* sph = dynamic_cast<SphereCollider*>(c)) sph->radius = uni(0.1f, 4);
                        break;
                    case 2:
                        c->transform()->SetParent(nullptr, rng() % 2 == 0);
                        break;
                    case 3:
                        if (c->transform()->parent())
                            c->transform()->parent()->SetLocalPosition(
                                {uni(-b.spread, b.spread), 0, uni(-b.spread, b.spread)});
                        break;
                    case 4:
                        c->gameObject()->layer = static_cast<int>(rng() % 4) + 8;
                        break;
                    case 5:
                        // Turned about the up axis, by -0 or a whole turn, or tilted.
                        c->transform()->SetRotation(rng() % 3 == 0 ? Quat{-0.0f, 0, -0.0f, 1}
                                                    : rng() % 2 == 0
                                                        ? Quat::Euler(0, uni(-720, 720), 0)
                                                        : Quat::Euler(uni(-5, 5), uni(0, 360), 0));
                        break;
                    case 6:
                        // Scaled, mirrored on an axis at times (its zero centre then scales to -0).
                        c->transform()->SetLocalScale(
                            {rng() % 3 == 0 ? -uni(0.5f, 2) : uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)});
                        break;
                    case 7: {
                        // A walking body's step: it turns, its place is read, then it moves.
                        Transform* t = c->transform();
                        t->SetRotation(Quat::Euler(0, uni(0, 360), 0));
                        (void)t->position();
                        t->SetPosition(t->position() + Vec3{uni(-3, 3), 0, uni(-3, 3)});
                        break;
                    }
                    case 8: {
                        // Moved, found where it went, moved again (itself or its parent).
                        Transform* t = c->transform();
                        t->SetPosition(t->position() + Vec3{uni(-3, 3), 0, uni(-3, 3)});
                        Physics::OverlapSphere(t->position(), 1, LayerMask::kEverything, indexed);
                        Transform* again = t->parent() && rng() % 2 ? t->parent() : t;
                        again->SetPosition(again->position() + Vec3{uni(-3, 3), 0, uni(-3, 3)});
                        break;
                    }
                    default:
                        Destroy(c->gameObject());
                        break;
                }
            }
            // Wake some sleepers (one under a sleeping parent stays inactive) and put others to sleep.
            for (size_t k = 0; k < asleep.size();) {
                if (rng() % 3 != 0 || !asleep[k]) {
                    ++k;
                    continue;
                }
                asleep[k]->SetActive(true);
                asleep.erase(asleep.begin() + static_cast<std::ptrdiff_t>(k));
            }
            for (int k = 0; k < 3 && !made.empty(); ++k) {
                GameObject* g = made[rng() % made.size()]->gameObject();
                if (!g->IsAlive() || !g->activeSelf()) continue;
                g->SetActive(false);
                asleep.emplace_back(g);
            }
            expectFresh("after the changes", round);
            Step();  // destroyed objects go; their colliders leave the index
            made.clear();
            for (Collider* c : Physics::OverlapSphere({}, 1e6f)) made.push_back(c);
            for (int k = 0; k < 4; ++k) make();
        }
        for (Collider* c : made) Destroy(c->gameObject());
        for (auto& g : asleep) {
            if (g) Destroy(g.get());
        }
        Step();
    }
}

// Boards of cells as the battle field lays them out: boxes side by side (each filed in many of the
// index's cells, so a cell's colliders are mostly found again in its neighbours), some grown to
// overlap their neighbours, with bodies standing on them. Small queries at cell centres, corners and
// edges, and between them, must return what the scan of every collider returns, in its order.
TEST_F(PhysicsTest, QueriesOnADenseBoardReturnWhatTheScanOfEveryColliderReturns) {
    struct Layout {
        float spacing;  // between cell centres
        Vec3 size;      // of each cell's box
        float grown;    // side of the boxes that every third cell grows to (0: none)
    };
    const Layout layouts[] = {{1, {1, 0.1f, 1}, 3}, {2, {2, 0.1f, 2}, 0}, {0.75f, {0.5f, 1, 0.5f}, 2.5f}};
    const float radii[] = {0.0f, 0.5f, 1.0f, 2.0f, 3.5f, 6.0f};
    std::vector<Collider*> indexed, scanned;
    int hits = 0;
    for (const Layout& l : layouts) {
        std::vector<GameObject*> made;
        for (int i = -6; i <= 6; ++i) {
            for (int k = -4; k <= 4; ++k) {
                Vec3 at{static_cast<float>(i) * l.spacing, 0, static_cast<float>(k) * l.spacing};
                BoxCollider* b = Box("cell", at, l.size, layers::kGrid);
                if (l.grown > 0 && (i + k) % 3 == 0) b->size = Vec3{l.grown, 0.1f, l.grown};
                made.push_back(b->gameObject());
                if ((i * 7 + k) % 4 == 0)
                    made.push_back(
                        Sphere("body", at + Vec3{0, 0.5f, 0}, 0.3f, layers::kPlayer)->gameObject());
            }
        }
        for (float r : radii) {
            for (float u = -3.0f; u <= 3.0f; u += 0.25f) {
                Vec3 at{u * l.spacing * 1.5f, 0.05f, -u * l.spacing};
                for (int mask : {LayerMask::Bit(layers::kGrid), LayerMask::kEverything}) {
                    Physics::OverlapSphere(at, r, mask, indexed);
                    Physics::OverlapSphereLinear(at, r, mask, scanned);
                    ASSERT_EQ(indexed, scanned) << "spacing " << l.spacing << " radius " << r << " at " << u;
                    Physics::OverlapSphereLocal(at, r, mask, indexed);
                    ASSERT_EQ(indexed, scanned) << "local: spacing " << l.spacing << " radius " << r;
                    hits += static_cast<int>(scanned.size());
                }
            }
        }
        for (GameObject* g : made) Destroy(g);
        Step();
    }
    EXPECT_GT(hits, 0);
}

// A near query against the full one: random boards of spheres and boxes, many centred off their
// object (some far off, parented, turned, scaled), changed between rounds; a near query must return
// the full query's colliders in its order, less only some whose object lies beyond the near distance,
// including objects just inside and just outside it.
TEST_F(PhysicsTest, NearQueryKeepsEveryColliderOfANearObject) {
    struct Board {
        unsigned seed;
        int colliders;
        float spread;
        float offCentre;  // largest collider centre offset from its object
    };
    // Offsets seen only grow the margin (per layer, for the process), so the centred board comes first.
    const Board boards[] = {
        {25, 100, 10, 0}, {21, 60, 5, 1}, {22, 250, 30, 3}, {23, 80, 2000, 0.5f}, {24, 120, 12, 12}};
    int kept = 0, dropped = 0, edges = 0;
    for (const Board& b : boards) {
        std::mt19937 rng(b.seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<Collider*> made;
        auto make = [&] {
            Vec3 at{uni(-b.spread, b.spread), uni(-1, 1), uni(-b.spread, b.spread)};
            int layer = static_cast<int>(rng() % 3) + 8;
            Vec3 off{uni(-b.offCentre, b.offCentre), uni(-1, 1), uni(-b.offCentre, b.offCentre)};
            Collider* c = nullptr;
            if (rng() % 2) {
                auto* s = Sphere("s", at, uni(0.1f, 2), layer);
                s->center = off;
                c = s;
            } else {
                auto* x = Box("b", at, {uni(0.1f, 3), uni(0.1f, 2), uni(0.1f, 3)}, layer);
                x->center = off;
                c = x;
            }
            if (rng() % 4 == 0) c->transform()->SetRotation(Quat::Euler(0, uni(0, 360), 0));
            if (rng() % 5 == 0) c->transform()->SetLocalScale({uni(0.5f, 2), 1, uni(0.5f, 2)});
            if (rng() % 6 == 0 && !made.empty()) {
                c->transform()->SetParent(made[rng() % made.size()]->transform(), rng() % 2 == 0);
            }
            made.push_back(c);
        };
        for (int i = 0; i < b.colliders; ++i) make();
        std::vector<Collider*> full, near;
        for (int round = 0; round < 20; ++round) {
            for (int q = 0; q < 30; ++q) {
                Vec3 at{uni(-b.spread, b.spread), uni(-1, 1), uni(-b.spread, b.spread)};
                float r = q % 5 == 0 ? b.spread * 3 : uni(0, 8);
                float within = uni(0, 6);
                if (q % 3 == 0) {
                    // Near some object, just at its ground distance.
                    Vec3 p = made[rng() % made.size()]->transform()->position();
                    at = p + Vec3{uni(-2, 2), uni(-1, 1), uni(-2, 2)};
                    r = uni(3, 8);
                    float dx = p.x - at.x, dz = p.z - at.z;
                    within = std::sqrt(dx * dx + dz * dz) * (1 + uni(-1e-6f, 1e-6f));
                    ++edges;
                }
                int mask = q % 2 == 0 ? LayerMask::kEverything : LayerMask::Bit(8 + q % 3);
                Physics::OverlapSphere(at, r, mask, full);
                Physics::OverlapSphereNear(at, r, mask, within, near);
                size_t n = 0;
                for (Collider* c : full) {
                    Vec3 p = c->transform()->position();
                    float dx = p.x - at.x, dz = p.z - at.z;
                    bool isNear = std::sqrt(dx * dx + dz * dz) <= within;
                    bool in = n < near.size() && near[n] == c;
                    ASSERT_TRUE(in || !isNear) << "board " << b.seed << " round " << round << " query " << q;
                    n += in ? 1 : 0;
                    (in ? kept : dropped)++;
                }
                ASSERT_EQ(n, near.size()) << "only the full query's colliders, in its order";
            }
            // A step's walk for many (mostly within the same cells), then other changes.
            for (Collider* c : made) {
                if (rng() % 3 == 0)
                    c->transform()->SetPosition(c->transform()->position() +
                                                Vec3{uni(-0.2f, 0.2f), 0, uni(-0.2f, 0.2f)});
            }
            for (int k = 0; k < 8; ++k) {
                Collider* c = made[rng() % made.size()];
                if (!c->gameObject()->IsAlive()) continue;
                switch (rng() % 6) {
                    case 0:
                        c->transform()->SetPosition(c->transform()->position() +
                                                    Vec3{uni(-3, 3), 0, uni(-3, 3)});
                        break;

                    case 1:
                        if (auto* s = dynamic_cast<SphereCollider*>(c))
                            s->center =
                                Vec3{uni(-b.offCentre, b.offCentre), 0, uni(-b.offCentre, b.offCentre)};
                        break;
                    case 2:
                        c->gameObject()->layer = static_cast<int>(rng() % 3) + 8;
                        break;
                    case 3:
                        c->transform()->SetRotation(Quat::Euler(0, uni(0, 360), 0));
                        break;
                    default:
                        Destroy(c->gameObject());
                }
            }
            // The dead leave the lists (the survivors' places in them shift) and new ones join.
            Step();
            made.clear();
            for (Collider* c : Physics::OverlapSphere({}, 1e6f)) made.push_back(c);
            for (int k = 0; k < 3; ++k) make();
        }
        for (Collider* c : made) Destroy(c->gameObject());
        Step();
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(dropped, 0);
    EXPECT_GT(edges, 0);
}

// Queries whose sphere just meets, or just misses, a collider: the indexed query decides clear cases
// from the centres' distance against the shape's inner radius (a sphere's radius, a box's centre) and
// bounding radius, and must agree with the exact test at every distance near both, for small and large
// radii, turned boxes and far from the origin.
TEST_F(PhysicsTest, OverlapNearTheBoundaryAgreesWithTheExactTest) {
    struct Shape {
        float sphereRadius;  // a sphere of this radius, or (when negative) a box of this size
        Vec3 boxSize;
        float turn;  // degrees about y and x
    };
    const Shape shapes[] = {
        {0, {}, 0}, {0.25f, {}, 0}, {1, {}, 0}, {-1, {1, 1, 1}, 0}, {-1, {0.5f, 2, 3}, 35}};
    const float queryRadii[] = {0.0f, 0.5f, 3.0f, 50.0f};
    const float origins[] = {0.0f, 100.0f, 5000.0f};
    const float nudges[] = {-1e-2f, -1e-3f, -1e-4f, -1e-5f, -1e-6f, 0.0f, 1e-6f, 1e-5f, 1e-4f, 1e-3f, 1e-2f};
    const Vec3 directions[] = {
        {1, 0, 0}, {0, 0, -1}, Vec3{1, 0.3f, 2}.Normalized(), Vec3{-3, -1, 1}.Normalized()};
    std::vector<Collider*> indexed, scanned;
    int disagreements = 0, inside = 0, outside = 0;
    for (float origin : origins) {
        for (const Shape& shape : shapes) {
            // The two distances a clear case is decided against: inner and bounding radius.
            float inner = shape.sphereRadius >= 0 ? shape.sphereRadius : 0;
            float outer = shape.sphereRadius >= 0 ? shape.sphereRadius : (shape.boxSize * 0.5f).Magnitude();
            for (float edge : {inner, outer}) {
                for (const Vec3& dir : directions) {
                    for (float nudge : nudges) {
                        for (float reach : queryRadii) {
                            Vec3 at{origin, 0.5f, -origin};
                            float m = (reach + edge) * (1 + nudge) + nudge;
                            Collider* c = shape.sphereRadius >= 0
                                              ? static_cast<Collider*>(Sphere(
                                                    "s", at + dir * m, shape.sphereRadius, layers::kPlayer))
                                              : Box("b", at + dir * m, shape.boxSize, layers::kPlayer);
                            c->transform()->SetRotation(Quat::Euler(shape.turn, shape.turn, 0));
                            Physics::OverlapSphere(at, reach, LayerMask::kEverything, indexed);
                            Physics::OverlapSphereLinear(at, reach, LayerMask::kEverything, scanned);
                            disagreements += indexed != scanned ? 1 : 0;
                            Physics::OverlapSphereLocal(at, reach, LayerMask::kEverything, indexed);
                            disagreements += indexed != scanned ? 1 : 0;
                            (scanned.empty() ? outside : inside)++;
                            Destroy(c->gameObject());
                            Step();
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(inside, 0);  // the table has both answers
    EXPECT_GT(outside, 0);
}

// A box's sphere test against its closest-point test, near the faces, edges and corners of
// unrotated boxes (which take a shortcut) and of turned ones, far from and near the origin.
TEST_F(PhysicsTest, ABoxMeetsASphereExactlyWhereItsClosestPointDoes) {
    struct Case {
        Vec3 size;
        Vec3 scale;
        float turn;  // degrees about y
        float origin;
    };
    const Case cases[] = {{{0.9f, 0.1f, 0.9f}, {1, 1, 1}, 0, 0},   {{3, 0.1f, 3}, {1, 1, 1}, 0, -7.5f},
                          {{1, 2, 3}, {2, 0.5f, 1}, 0, 1000},      {{0.5f, 0.5f, 0.5f}, {1, 1, 1}, 0, 0.25f},
                          {{0.9f, 0.1f, 0.9f}, {1, 1, 1}, 180, 3}, {{1, 2, 3}, {1, 1, 1}, 35, 0}};
    const float nudges[] = {-1e-3f, -1e-5f, -1e-7f, 0.0f, 1e-7f, 1e-5f, 1e-3f};
    const float radii[] = {0.0f, 0.5f, 1.0f, 2.0f};
    int disagreements = 0, inside = 0, outside = 0;
    for (const Case& k : cases) {
        BoxCollider* box = Box("b", {k.origin, 0.05f, -k.origin}, k.size, layers::kGrid);
        box->transform()->SetRotation(Quat::AngleAxis(k.turn, Vec3::up()));
        box->transform()->SetLocalScale(k.scale);
        const Vec3 h = box->WorldHalfExtents();
        const Vec3 at = box->WorldCenter();
        // As made, and with the world values a query keeps once it has filed the box.
        for (bool kept : {false, true}) {
            if (kept) Physics::OverlapSphere(at, 0.1f);
            // Spheres whose edge touches a face, an edge or a corner of the box, give or take a nudge.
            for (int fx = -1; fx <= 1; ++fx) {
                for (int fz = -1; fz <= 1; ++fz) {
                    for (int fy = -1; fy <= 1; fy += 2) {
                        for (float radius : radii) {
                            for (float nudge : nudges) {
                                Vec3 dir = Vec3{float(fx), float(fy) * 0.5f, float(fz)}.Normalized();
                                Vec3 corner{h.x * float(fx), h.y * float(fy), h.z * float(fz)};
                                Vec3 p = at + box->transform()->rotation() * corner +
                                         dir * (radius * (1 + nudge) + nudge);
                                bool fast = box->OverlapsSphere(p, radius, radius * radius);
                                bool plain = box->Collider::OverlapsSphere(p, radius, radius * radius);
                                disagreements += fast != plain ? 1 : 0;
                                (plain ? inside : outside)++;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(inside, 0);  // the table has both answers
    EXPECT_GT(outside, 0);
}

// Ray casts against every collider's own ray test: random boards of spheres and boxes (turned,
// scaled), rays in every direction, many aimed to graze a collider's edge; the hits must be every
// collider the ray test hits within the distance, nearest first, the made-first among equal distances.
TEST_F(PhysicsTest, RayCastsFindWhatEveryCollidersRayTestFinds) {
    struct Board {
        unsigned seed;
        int colliders;
        float spread;
    };
    const Board boards[] = {{5, 30, 5}, {6, 200, 40}, {7, 80, 2000}};
    for (const Board& b : boards) {
        std::mt19937 rng(b.seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<Collider*> made;
        for (int i = 0; i < b.colliders; ++i) {
            Vec3 at{uni(-b.spread, b.spread), uni(-1, 1), uni(-b.spread, b.spread)};
            int layer = static_cast<int>(rng() % 3) + 8;
            Collider* c = rng() % 2 ? static_cast<Collider*>(Sphere("s", at, uni(0.05f, 2), layer))
                                    : Box("b", at, {uni(0.1f, 3), uni(0.1f, 2), uni(0.1f, 3)}, layer);
            if (rng() % 3 == 0) c->transform()->SetRotation(Quat::Euler(uni(0, 360), uni(0, 360), 0));
            if (rng() % 4 == 0) c->transform()->SetLocalScale({uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)});
            made.push_back(c);
        }
        Physics::OverlapSphere({}, 1, LayerMask::kEverything);  // file them, as a battle's queries do
        for (int q = 0; q < 400; ++q) {
            Vec3 from{uni(-b.spread, b.spread), uni(-3, 3), uni(-b.spread, b.spread)};
            Vec3 dir{uni(-1, 1), uni(-1, 1), uni(-1, 1)};
            if (q % 2 == 0) {
                // Aim at a point just inside or outside a collider's bounding sphere.
                Collider* c = made[rng() % made.size()];
                Vec3 side = Vec3::Cross(c->WorldCenter() - from, Vec3{0.3f, 1, -0.2f}).Normalized();
                float edge = c->BoundingRadius() * (1 + uni(-1e-3f, 1e-3f)) + uni(-1e-4f, 1e-4f);
                dir = c->WorldCenter() + side * edge - from;
            }
            float maxDistance = q % 3 == 0 ? 1e30f : uni(0, b.spread);
            int mask = q % 4 == 0 ? LayerMask::kEverything : LayerMask::Bit(8 + q % 3);
            Vec3 unit = dir.Normalized();
            std::vector<std::pair<Collider*, float>> want;
            for (Collider* c : made) {
                if (!(mask & LayerMask::Bit(c->layer()))) continue;
                float t = c->RayDistance(from, unit);
                if (t >= 0 && t <= maxDistance) want.push_back({c, t});
            }
            std::stable_sort(want.begin(), want.end(),
                             [](const auto& x, const auto& y) { return x.second < y.second; });
            std::vector<std::pair<Collider*, float>> got;
            for (const RaycastHit& h : Physics::RaycastAll(Ray{from, dir}, maxDistance, mask))
                got.push_back({h.collider, h.distance});
            ASSERT_EQ(got, want) << "board " << b.seed << " ray " << q;
            RaycastHit nearest;
            bool hit = Physics::Raycast(Ray{from, dir}, nearest, maxDistance, mask);
            ASSERT_EQ(hit, !want.empty()) << "board " << b.seed << " ray " << q;
            if (hit) {
                EXPECT_EQ(nearest.collider, want.front().first);
                EXPECT_EQ(nearest.distance, want.front().second);
            }
        }
        for (Collider* c : made) Destroy(c->gameObject());
        Step();
    }
}

// The nearest ray hit, found by walking the cells along the ray, against a scan of every collider:
// battle-like boards (a floor of thin cells, bodies of spheres and boxes off their objects' centres,
// parented, turned, scaled, some wide ones, exact twins for ties), changed between rounds as a battle
// changes them; rays aimed at bodies, grazing their edges, straight down, along the axes and the cell
// lines, from inside colliders, long and short. The hit must be the scan's: the same collider, the same
// distance and point bit for bit, the made-first among equal distances.
TEST_F(PhysicsTest, TheNearestRayHitIsTheOneAScanOfEveryColliderFinds) {
    struct Board {
        unsigned seed;
        int cellsPerSide;  // floor cells per side (none: bodies alone)
        int bodies;
        float spread;  // half-width of the bodies' area
        Vec3 far;      // where the board lies
    };
    const Board boards[] = {{31, 20, 60, 20, {}},
                            {32, 0, 150, 40, {}},
                            {33, 12, 40, 6, {-301.3f, 0, 517.9f}},
                            {34, 8, 50, 10, {40000, 2, -25000}}};
    int hits = 0, misses = 0, ties = 0;
    for (const Board& b : boards) {
        std::mt19937 rng(b.seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<Collider*> made;
        auto floor = GameObject::Create("floor");
        floor->transform()->SetPosition(b.far + Vec3{-b.cellsPerSide * 1.0f, 0, -b.cellsPerSide * 1.0f});
        for (int x = 0; x < b.cellsPerSide; ++x) {
            for (int z = 0; z < b.cellsPerSide; ++z) {
                auto* c = Box("cell", {}, {0.9f, 0.1f, 0.9f}, layers::kGrid);
                c->transform()->SetParent(floor->transform(), false);
                c->transform()->SetLocalPosition({x * 2.0f, 0, z * 2.0f});
                made.push_back(c);
            }
        }
        auto body = [&] {
            Vec3 at = b.far + Vec3{uni(-b.spread, b.spread), uni(0, 2), uni(-b.spread, b.spread)};
            int layer = rng() % 2 ? layers::kPlayer : layers::kEnemy;
            Vec3 off{uni(-1, 1), uni(0, 1), uni(-1, 1)};
            Collider* c = nullptr;
            switch (rng() % 40 == 0 ? 0 : 1 + rng() % 9) {
                case 0:  // wider than any cell filing: found by every query
                    c = Sphere("wide", at + Vec3{0, 40, 0}, uni(25, 30), layer);
                    break;
                case 1:
                case 2:
                case 3:
                case 4: {
                    auto* s = Sphere("s", at, uni(0.1f, 1.5f), layer);
                    s->center = off;
                    c = s;
                    break;
                }
                default: {
                    auto* x = Box("b", at, {uni(0.1f, 3), uni(0.1f, 3), uni(0.1f, 3)}, layer);
                    x->center = off;
                    c = x;
                }
            }
            if (rng() % 3 == 0) c->transform()->SetRotation(Quat::Euler(uni(0, 360), uni(0, 360), 0));
            if (rng() % 4 == 0) c->transform()->SetLocalScale({uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)});
            if (rng() % 5 == 0 && !made.empty())
                c->transform()->SetParent(made[rng() % made.size()]->transform(), true);
            made.push_back(c);
            if (rng() % 8 == 0) {
                // A twin in the same place: the same distances, so the made-first must win.
                GameObject* twin = Instantiate(*c->gameObject());
                twin->transform()->SetParent(c->transform()->parent(), false);
                twin->transform()->SetLocalPosition(c->transform()->localPosition());
                made.push_back(twin->GetComponent<Collider>());
            }
        };
        for (int i = 0; i < b.bodies; ++i) body();
        std::vector<Collider*> every;
        for (int round = 0; round < 12; ++round) {
            for (int q = 0; q < 150; ++q) {
                Vec3 from = b.far + Vec3{uni(-b.spread, b.spread), uni(-1, 4), uni(-b.spread, b.spread)};
                Collider* aim = made[rng() % made.size()];
                Vec3 dir = aim->WorldCenter() - from;
                switch (q % 8) {
                    case 0:
                        dir = {0, -1, 0};
                        break;
                    case 1:
                        dir = {uni(-1, 1), uni(-0.3f, 0.3f), 0};
                        break;
                    case 2:  // along a cell line
                        from.x = 2.0f * std::round(from.x / 2.0f);
                        dir = {0, uni(-0.2f, 0.1f), uni(-1, 1)};
                        break;
                    case 3: {  // just inside or outside a collider's bounding sphere
                        Vec3 side = Vec3::Cross(dir, Vec3{0.3f, 1, -0.2f}).Normalized();
                        float edge = aim->BoundingRadius() * (1 + uni(-1e-3f, 1e-3f)) + uni(-1e-4f, 1e-4f);
                        dir = aim->WorldCenter() + side * edge - from;
                        break;
                    }
                    case 4:  // from inside
                        from = aim->WorldCenter();
                        dir = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
                        break;
                    case 5:
                        dir = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
                        break;
                    default:
                        break;
                }
                const float maxDistance = q % 11 == 0 ? 1e30f : q % 5 == 0 ? uni(0, 3) : uni(0, 150);
                const int mask = q % 3 == 0   ? LayerMask::kEverything
                                 : q % 3 == 1 ? LayerMask::Bit(layers::kGrid) | LayerMask::Bit(layers::kEnemy)
                                              : LayerMask::Bit(layers::kPlayer);
                RaycastHit got;
                const bool found = Physics::Raycast(Ray{from, dir}, got, maxDistance, mask);
                const Vec3 unit = dir.Normalized();
                // Every queryable collider of the mask, in creation order.
                Physics::OverlapSphereLinear({}, 1e30f, mask, every);
                Collider* want = nullptr;
                float wantDistance = 0;
                int equal = 0;
                for (Collider* c : every) {
                    float t = c->RayDistance(from, unit);
                    if (!(t >= 0 && t <= maxDistance)) continue;
                    if (want && t == wantDistance) ++equal;
                    if (want && !(t < wantDistance)) continue;
                    want = c;
                    wantDistance = t;
                    equal = 0;
                }
                ASSERT_EQ(found, want != nullptr) << "board " << b.seed << " round " << round << " ray " << q;
                if (!want) {
                    ++misses;
                    continue;
                }
                ++hits;
                ties += equal > 0;
                ASSERT_EQ(got.collider, want) << "board " << b.seed << " round " << round << " ray " << q;
                ASSERT_EQ(std::bit_cast<uint32_t>(got.distance), std::bit_cast<uint32_t>(wantDistance));
                const Vec3 point = from + unit * wantDistance;
                ASSERT_EQ(std::bit_cast<uint32_t>(got.point.x), std::bit_cast<uint32_t>(point.x));
                ASSERT_EQ(std::bit_cast<uint32_t>(got.point.y), std::bit_cast<uint32_t>(point.y));
                ASSERT_EQ(std::bit_cast<uint32_t>(got.point.z), std::bit_cast<uint32_t>(point.z));
            }
            // Change the board between rounds.
            for (int k = 0; k < 12; ++k) {
                Collider* c = made[rng() % made.size()];
                if (c->gameObject()->layer == layers::kGrid) continue;
                Transform* t = c->transform();
                switch (rng() % 7) {
                    case 0:
                        t->SetPosition(t->position() + Vec3{uni(-4, 4), 0, uni(-4, 4)});
                        break;
                    case 1:
                        t->SetRotation(Quat::Euler(0, uni(0, 360), 0));
                        break;
                    case 2:
                        c->gameObject()->SetActive(!c->gameObject()->activeSelf());
                        break;
                    case 3:
                        c->SetEnabled(!c->enabled());
                        break;
                    case 4:
                        c->gameObject()->layer =
                            c->gameObject()->layer == layers::kPlayer ? layers::kEnemy : layers::kPlayer;
                        break;
                    case 5:
                        if (t->childCount() == 0 && c->gameObject()->GetComponents<Collider>().size() == 1) {
                            Destroy(c->gameObject());
                            std::erase(made, c);
                        }
                        break;
                    default:
                        body();
                }
            }
            Step();  // destroyed objects go
        }
        for (Collider* c : made) Destroy(c->gameObject());
        Destroy(floor);
        Step();
    }
    // The rays met every case: hits, misses, ties.
    EXPECT_GT(hits, 1000) << misses << " " << ties;
    EXPECT_GT(misses, 300) << hits << " " << ties;
    EXPECT_GT(ties, 20) << hits << " " << misses;
}

}  // namespace
