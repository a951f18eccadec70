// The shipped projectile and effect templates and the attack side of every unit template.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/battle/ShotTemplates.h"
#include "content/battle/UnitTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/AnimationControlArrowShooter.h"
#include "game/battle/HeroAttackArrow.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroShootObj.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::Vec3;

TEST(ShotContent, EveryShippedRowIsValid) {
    ShotTable table;
    ASSERT_TRUE(ShotTemplates::Load(table));
    std::set<std::string> effects;
    for (const auto& e : table.effects) effects.insert(e.name);
    for (const char* needed : {ShotTemplates::kDieEffect, ShotTemplates::kStunEffect,
                               ShotTemplates::kFreezeEffect, ShotTemplates::kReviveEffect}) {
        EXPECT_TRUE(effects.count(needed)) << needed;
    }
    EXPECT_GE(table.projectiles.size(), 20u);
    for (const auto& p : table.projectiles) {
        EXPECT_FALSE(p.effectHit.empty()) << p.name << " has no hit effect";
        if (p.type == "Lightning") {
            EXPECT_GT(p.timeOfZap, 0) << p.name;
        }
    }
}

class ShippedAttackTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        keys = UnitTemplates::RegisterAll();
        ASSERT_FALSE(keys.empty());
    }
    std::vector<std::string> keys;
};

TEST_F(ShippedAttackTest, EveryUnitTemplateCarriesItsDriverLauncherAndEffects) {
    const UnitTable& table = UnitTemplates::Table();
    for (const auto& key : keys) {
        const UnitTemplateDef* def = table.Unit(key);
        ASSERT_NE(def, nullptr);
        GameObject* t = engine::Instantiate(*engine::Prefabs::Get(key));
        auto* drv = t->GetComponent<AnimationContol>();
        ASSERT_NE(drv, nullptr) << key;
        EXPECT_NE(t->GetComponent<engine::Animator>(), nullptr) << key;
        EXPECT_EQ(drv->attackAnimNameList.size(), drv->attackAnimList.size()) << key;
        EXPECT_NE(drv->dieEffect, nullptr) << key;
        EXPECT_NE(t->GetComponent<HeroBuffAbillity>()->stunEffect, nullptr) << key;
        EXPECT_EQ(dynamic_cast<AnimationControlArrowShooter*>(drv) != nullptr, !def->siege.empty()) << key;
        auto* launcher = t->GetComponent<HeroAttackArrow>();
        EXPECT_EQ(launcher != nullptr, !def->projectile.empty()) << key;
        if (launcher) {
            ASSERT_NE(launcher->shootObj, nullptr) << key;
            EXPECT_EQ(launcher->shootObj->name, def->projectile) << key;
        }
        engine::Destroy(t);
    }
}

TEST_F(ShippedAttackTest, EveryShippedProjectileArrivesOnceAtItsTarget) {
    ShotTable table;
    ASSERT_TRUE(ShotTemplates::Load(table));
    for (const auto& p : table.projectiles) {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition(Vec3{0, 0, 6});
        GameObject* start = GameObject::Create("Start");
        start->transform()->SetPosition(Vec3{0, 1, 0});
        GameObject* go =
            engine::Instantiate(*engine::Prefabs::Get(p.name), Vec3{0, 1, 0}, engine::Quat::identity());
        auto* shot = go->GetComponent<HeroShootObj>();
        ASSERT_NE(shot, nullptr) << p.name;
        AttackInfo info(10, 0, 0, 0, 1);
        info.tgtUnit = target;
        shot->InitShoot(info, start->transform());
        float t0 = engine::Time::time();
        while (!GameObject::FindGameObjectsWithTag("ShootObj").empty() && engine::Time::time() - t0 < 3)
            Step();
        EXPECT_TRUE(GameObject::FindGameObjectsWithTag("ShootObj").empty()) << p.name << " never arrived";
        engine::Destroy(target);
        engine::Destroy(start);
        Step();
    }
}

}  // namespace
