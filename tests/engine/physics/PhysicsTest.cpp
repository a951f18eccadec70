// Overlap and ray queries: creation order, layer masks, scale, rotation, activity.
#include <gtest/gtest.h>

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

}  // namespace
