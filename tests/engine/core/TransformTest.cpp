// Transform composition through parents, reparenting, sibling order, and Euler/look-at helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quat::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    ExpectNear(c->transform()->position(), {12, 0, 0});  // +z turned to +x, scaled by 2
    ExpectNear(c->transform()->forward(), {1, 0, 0});
    ExpectNear(c->transform()->lossyScale(), {2, 2, 2});
    c->transform()->SetPosition({10, 0, 4});
    ExpectNear(c->transform()->localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPositionWhenAsked) {
    auto* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 5});
    auto* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 1, 1});
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 1});
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), {-4, 1, -4});
    // A parent cannot become a child of its own descendant.
    b->transform()->SetParent(a->transform());
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndInheritedActivity) {
    auto* root = GameObject::Create("root");
    auto* x = GameObject::Create("x", root->transform());
    auto* y = GameObject::Create("y", root->transform());
    auto* z = GameObject::Create("z", root->transform());
    z->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), z->transform());
    EXPECT_EQ(x->transform()->GetSiblingIndex(), 1);
    y->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), y->transform());
    EXPECT_EQ(root->transform()->GetChild(5), nullptr);
    root->SetActive(false);
    EXPECT_TRUE(x->activeSelf());
    EXPECT_FALSE(x->activeInHierarchy());
    Destroy(y);
    EXPECT_EQ(root->transform()->childCount(), 2);
}

// A world position set twice is kept from the first set only while nothing in the chain changed: after
// each change to the body, its parent or grandparent, setting the same world position again must give
// exactly the local value a body that never saw the first set gets.
TEST_F(TransformTest, RepeatedPositionSetFollowsEveryChangeInTheChain) {
    struct Case {
        const char* name;
        void (*change)(Transform& body, Transform& parent, Transform& grand, Transform& other);
    };
    const Case cases[] = {
        {"nothing", [](Transform&, Transform&, Transform&, Transform&) {}},
        {"parent moved",
         [](Transform&, Transform& p, Transform&, Transform&) {
             p.SetLocalPosition({1.5f, 0, -2});
         }},
        {"parent turned",
         [](Transform&, Transform& p, Transform&, Transform&) { p.SetLocalRotation(Quat::Euler(0, 33, 0)); }},
        {"parent scaled",
         [](Transform&, Transform& p, Transform&, Transform&) {
             p.SetLocalScale({2, 1, 0.5f});
         }},
        {"grandparent moved",
         [](Transform&, Transform&, Transform& g, Transform&) {
             g.SetPosition({-3, 1, 7});
         }},
        {"grandparent turned",
         [](Transform&, Transform&, Transform& g, Transform&) { g.SetRotation(Quat::Euler(10, 80, 0)); }},
        {"body moved locally",
         [](Transform& b, Transform&, Transform&, Transform&) {
             b.SetLocalPosition({0.25f, 0, 0.5f});
         }},
        {"body re-parented",
         [](Transform& b, Transform&, Transform&, Transform& o) { b.SetParent(&o, false); }},
        {"parent re-parented",
         [](Transform&, Transform& p, Transform&, Transform& o) { p.SetParent(&o, false); }},
    };
    const Vec3 world{4.891459f, 0.3f, -2.87366f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* other = GameObject::Create("other");
        other->transform()->SetPosition({0.7f, 0.1f, 3.3f});
        other->transform()->SetRotation(Quat::Euler(0, -47, 0));
        auto* grand = GameObject::Create("grand");
        grand->transform()->SetPosition({0.1f, 0, 0.2f});
        auto* parent = GameObject::Create("parent", grand->transform());
        parent->transform()->SetLocalPosition({4, 0, 4.5f});
        parent->transform()->SetLocalRotation(Quat::Euler(0, 12, 0));
        auto* body = GameObject::Create("body", parent->transform());
        Transform& b = *body->transform();
        b.SetPosition(world);
        c.change(b, *parent->transform(), *grand->transform(), *other->transform());
        b.SetPosition(world);
        // The same chain, never set before: its parent's inverse gives the expected local value.
        Vec3 expected = b.parent()->InverseTransformPoint(world);
        Vec3 got = b.localPosition();
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof(Vec3)), 0) << got.x << " " << expected.x;
    }
}

// World values composed afresh from the local ones up the chain.
struct World {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
World Fresh(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    World w = Fresh(*t.parent());
    return {w.position + w.rotation * Vec3::Scale(w.scale, t.localPosition()), w.rotation * t.localRotation(),
            Vec3::Scale(w.scale, t.localScale())};
}

// Random trees changed at random (turns, moves and scales of a transform's own local values, each of
// which stales only that kind of its own world values; world sets; re-parenting), with reads of random
// transforms between the changes so that some are refreshed and some stale when the next change
// comes: every world value reads as the fresh composition gives it, bit for bit.
TEST_F(TransformTest, WorldValuesReadAfterAnyChangesAreTheFreshComposition) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<Transform*> all;
        for (int i = 0; i < 24; ++i) {
            Transform* parent = all.empty() || rng() % 4 == 0 ? nullptr : all[rng() % all.size()];
            auto* g = GameObject::Create("t" + std::to_string(i), parent);
            g->transform()->SetLocalPosition({uni(-5, 5), rng() % 2 ? 0.0f : uni(-1, 1), uni(-5, 5)});
            if (rng() % 2) g->transform()->SetLocalRotation(Quat::Euler(0, uni(0, 360), 0));
            all.push_back(g->transform());
        }
        auto same = [](const World& a, const Transform& t) {
            Vec3 p = t.position(), s = t.lossyScale();
            Quat r = t.rotation();
            return std::memcmp(&a.position, &p, sizeof p) == 0 &&
                   std::memcmp(&a.rotation, &r, sizeof r) == 0 && std::memcmp(&a.scale, &s, sizeof s) == 0;
        };
        for (int round = 0; round < 300; ++round) {
            Transform& t = *all[rng() % all.size()];
            switch (rng() % 9) {
                case 0:
                case 1:
                case 2:
                    t.SetLocalRotation(rng() % 2 ? Quat::Euler(0, uni(-360, 360), 0)
                                                 : Quat::Euler(uni(-30, 30), uni(0, 360), uni(-30, 30)));
                    break;
                case 3:
                    t.SetRotation(Quat::Euler(0, uni(0, 360), 0));
                    break;
                case 4:
                    t.SetLocalPosition({uni(-5, 5), 0, uni(-5, 5)});
                    break;
                case 5:
                    t.SetPosition({uni(-9, 9), uni(-1, 1), uni(-9, 9)});
                    break;
                case 6:
                    t.SetLocalScale({uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)});
                    break;
                case 7: {
                    // Turned, something below it read, then moved (a walking body's step).
                    t.SetLocalRotation(Quat::Euler(0, uni(-360, 360), 0));
                    std::vector<Transform*> below;
                    for (Transform* x : all) {
                        if (x != &t && x->IsChildOf(&t)) below.push_back(x);
                    }
                    if (!below.empty()) (void)below[rng() % below.size()]->position();
                    t.SetLocalPosition({uni(-5, 5), 0, uni(-5, 5)});
                    break;
                }
                default: {
                    Transform* to = all[rng() % all.size()];
                    if (to != &t && !to->IsChildOf(&t)) t.SetParent(rng() % 3 ? to : nullptr, rng() % 2 == 0);
                    break;
                }
            }
            // Some reads now (refreshing their chains), the rest stay stale until the check.
            for (int k = 0; k < 3; ++k) (void)all[rng() % all.size()]->position();
            if (round % 10 == 9) {
                for (Transform* x : all)
                    ASSERT_TRUE(same(Fresh(*x), *x)) << "seed " << seed << " round " << round;
            }
        }
        for (Transform* x : all) {
            if (!x->parent()) Destroy(x->gameObject());
        }
        Step();
    }
}

// The general inverse of a chain: each level's inverse rotation, then its inverse scale.
Vec3 GeneralInverse(const Transform& t, Vec3 world) {
    Vec3 in = t.parent() ? GeneralInverse(*t.parent(), world) : world;
    Vec3 d = t.localRotation().Inverse() * (in - t.localPosition());
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    Vec3 s = t.localScale();
    return {d.x * inv(s.x), d.y * inv(s.y), d.z * inv(s.z)};
}

// Bit for bit; a not-a-number as any other (which one comes out depends on how the compiler orders
// the operands).
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0 || (std::isnan(a) && std::isnan(b));
}

// Levels without a turn or a scale take a short way; every point, zeros of either sign, tiny, huge,
// infinite and not-a-number components included, comes out as the general inverse gives it, bit for bit.
TEST_F(TransformTest, InversePointsOfPlainLevelsMatchTheGeneralInverseBitForBit) {
    struct Chain {
        const char* name;
        Vec3 grandPosition, parentPosition;
        Quat parentRotation;
        Vec3 parentScale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Chain chains[] = {
        {"plain at the origin", {}, {}, {}, {1, 1, 1}},
        {"plain at negative zeros", {-0.0f, 0, -0.0f}, {0, -0.0f, 0}, {}, {1, 1, 1}},
        {"plain, moved", {0.1f, 0, 0.2f}, {4, -1.5f, 4.5f}, {}, {1, 1, 1}},
        {"plain, far away", {1e30f, -1e30f, 3e38f}, {-3e38f, 1e-40f, 7}, {}, {1, 1, 1}},
        {"turned parent", {0.1f, 0, 0.2f}, {4, 0, 4.5f}, Quat::Euler(0, 12, 0), {1, 1, 1}},
        {"a turn of negative zeros", {}, {1, 2, 3}, {-0.0f, 0, -0.0f, 1}, {1, 1, 1}},
        {"scaled parent", {}, {1, 2, 3}, {}, {2, 1, 0.5f}},
        {"scale of zero", {}, {1, 2, 3}, {}, {1, 0, 1}},
    };
    const float values[] = {0.0f, -0.0f, 1e-40f, -3.5f, 4.891459f, 1e30f, -3e38f, inf, -inf, nan};
    for (const Chain& c : chains) {
        SCOPED_TRACE(c.name);
        auto* grand = GameObject::Create("grand");
        grand->transform()->SetLocalPosition(c.grandPosition);
        auto* parent = GameObject::Create("parent", grand->transform());
        parent->transform()->SetLocalPosition(c.parentPosition);
        parent->transform()->SetLocalRotation(c.parentRotation);
        parent->transform()->SetLocalScale(c.parentScale);
        const Transform& p = *parent->transform();
        for (float x : values) {
            for (float y : values) {
                for (float z : values) {
                    const Vec3 w{x, y, z};
                    const Vec3 got = p.InverseTransformPoint(w), want = GeneralInverse(p, w);
                    ASSERT_TRUE(Same(got.x, want.x) && Same(got.y, want.y) && Same(got.z, want.z))
                        << x << " " << y << " " << z;
                }
            }
        }
        Destroy(grand);
    }
}

TEST(QuatTest, EulerRoundTripAndLookRotation) {
    for (Vec3 e : {Vec3{0, 90, 0}, Vec3{30, 45, 10}, Vec3{0, 270, 0}, Vec3{350, 10, 0}}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        Quat a = Quat::Euler(e), b = Quat::Euler(back);
        EXPECT_LT(Quat::Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    Quat q = Quat::LookRotation({1, 0, 1});
    ExpectNear(q * Vec3::forward(), Vec3{1, 0, 1}.Normalized());
    EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-3f);
    Quat turned = Quat::RotateTowards(Quat::identity(), Quat::Euler(0, 90, 0), 30);
    EXPECT_NEAR(Quat::Angle(Quat::identity(), turned), 30.0f, 1e-2f);
}

}  // namespace
