// The shipped projectile and effect templates and the attack side of every unit template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "content/battle/ShotTemplates.h"
#include "content/battle/UnitTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/SpriteRenderer.h"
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

// Checks the shipped shot and unit templates, first as table rows and then as built objects. The
// row case runs without the engine fixture; the others have the unit templates registered in SetUp
// and instantiate prefabs by name. They compare each unit's attack components with its row, fly
// each projectile to a target, and rebuild one projectile while the sound cache and the art root
// change underneath it.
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
        // Only Lightning rows are held to a positive timeOfZap; rows of other types may leave it
        // at zero.
        if (p.type == "Lightning") {
            EXPECT_GT(p.timeOfZap, 0) << p.name;
        }
    }
}

class ShippedAttackTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        // The base SetUp comes first, so that the templates are registered with the engine fixture
        // in place.
        EngineTest::SetUp();
        keys = UnitTemplates::RegisterAll();
        // A fatal failure in SetUp keeps the test body from running; with no keys, the loop over
        // them would pass without checking anything.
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
        // The two lists are parallel, so a name without its animation, or the reverse, shows up as
        // a length difference.
        EXPECT_EQ(drv->attackAnimNameList.size(), drv->attackAnimList.size()) << key;
        EXPECT_NE(drv->dieEffect, nullptr) << key;
        EXPECT_NE(t->GetComponent<HeroBuffAbillity>()->stunEffect, nullptr) << key;
        // Comparing two booleans tests both directions: a siege row without the arrow shooter
        // driver fails, and so does that driver on a row without siege.
        EXPECT_EQ(dynamic_cast<AnimationControlArrowShooter*>(drv) != nullptr, !def->siege.empty()) << key;
        auto* launcher = t->GetComponent<HeroAttackArrow>();
        // Tested both ways again: a launcher exists exactly when the row names a projectile, and
        // it must then shoot that very one.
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
        // The target stands 6 along z and the shot starts 1 above the ground plane, so each
        // projectile has a real distance to cover.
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
        // A shot in flight is found by its tag, so an empty result means that it has ended. The
        // limit of 3 is in engine time, which the loop relies on Step to advance, and it stops the
        // wait for a shot that never lands.
        while (!GameObject::FindGameObjectsWithTag("ShootObj").empty() && engine::Time::time() - t0 < 3)
            Step();
        EXPECT_TRUE(GameObject::FindGameObjectsWithTag("ShootObj").empty()) << p.name << " never arrived";
        engine::Destroy(target);
        engine::Destroy(start);
        // One more step after the Destroy calls, so the next projectile starts in a later frame
        // than this one's clean-up.
        Step();
    }
}

// A template resolves its effects, sounds and art once: each build still carries what the caches
// answer now, after the sound cache is cleared and the art root changes (with or without the image).
TEST_F(ShippedAttackTest, EveryBuildCarriesTheCurrentEffectsSoundsAndArt) {
    ShotTable table;
    ASSERT_TRUE(ShotTemplates::Load(table));
    ShotTemplates::RegisterAll();
    // Takes the first plain projectile that has an image and both sounds, so that each comparison
    // below has a named asset behind it.
    auto it = std::find_if(table.projectiles.begin(), table.projectiles.end(), [](const ProjectileDef& p) {
        return p.type == "Projectile" && !p.image.empty() && !p.hitSound.empty() && !p.shootSound.empty();
    });
    ASSERT_NE(it, table.projectiles.end());
    const ProjectileDef& def = *it;
    // The process id in the folder name keeps test processes that run at the same time apart.
    auto root = std::filesystem::temp_directory_path() / ("legion_shot_art_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data/core/images/units");
    // The image name may contain folders of its own, so the parent of the final path is created,
    // not just images.
    std::filesystem::create_directories((root / "images" / def.image).parent_path());
    std::ofstream(root / "images" / (def.image + ".png")) << "not read until drawn";
    const std::string oldRoot = engine::Art::Root();

    // One step of the sequence: change runs before the build, and drawsImage tells whether the
    // body must then carry a sprite or a shape.
    struct Change {
        const char* name;
        std::function<void()> change;
        bool drawsImage;
    };
    // Order matters: each step builds on the state left by the one before, and the sound check at
    // the end refers to steps 1 and 2 by index. The image lies under root/images, so moving the
    // root one level deeper makes the lookup miss without deleting the file.
    const Change steps[] = {
        {"art with the image", [&] { engine::Art::SetRoot(root.string()); }, true},
        {"the same again", [] {}, true},
        {"sounds cleared", [] { engine::ClipLibrary::Clear(); }, true},
        {"art without the image", [&] { engine::Art::SetRoot((root / "images").string()); }, false},
        {"art with it again", [&] { engine::Art::SetRoot(root.string()); }, true},
    };
    std::vector<engine::AudioClipPtr> sounds;
    for (const Change& s : steps) {
        s.change();
        GameObject* go = engine::Instantiate(*engine::Prefabs::Get(def.name));
        auto* shot = go->GetComponent<HeroShootObj>();
        ASSERT_NE(shot, nullptr) << s.name;
        // Expected values are asked for anew in each step, after the change, so a build that kept
        // an earlier answer fails here.
        EXPECT_EQ(shot->effectHit, engine::Prefabs::Get(def.effectHit)) << s.name;
        EXPECT_EQ(shot->hitSound, engine::ClipLibrary::Get(def.hitSound)) << s.name;
        EXPECT_EQ(shot->shootSound, engine::ClipLibrary::Get(def.shootSound)) << s.name;
        sounds.push_back(shot->hitSound);
        GameObject* body = go->transform()->GetChild(0)->gameObject();
        auto* sprite = body->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sprite != nullptr, s.drawsImage) << s.name;
        // Together with the sprite check this demands exactly one of the two renderers: the sprite
        // when the art has the image, the shape when it does not.
        EXPECT_EQ(body->GetComponent<engine::ShapeRenderer>() == nullptr, s.drawsImage) << s.name;
        if (sprite) {
            EXPECT_EQ(sprite->sprite, engine::Art::Get(def.image)) << s.name;
        }
        engine::Destroy(go);
    }
    EXPECT_NE(sounds[1], sounds[2]);  // the clear made new clips
    // The art root is shared by the whole process, so it is put back before the temporary folder
    // it points to is deleted.
    engine::Art::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
