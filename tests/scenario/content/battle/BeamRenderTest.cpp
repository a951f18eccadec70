// The skills' beam drawn offscreen: a line from its holder to where it meets a unit, wide at the holder
// and narrow at its end.
#ifdef LEGION_HAVE_RENDER
#include <gtest/gtest.h>

#include <cmath>

#include "content/battle/ShotTemplates.h"
#include "content/battle/SkillTemplates.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "fixtures/EngineFixture.h"
#include "game/skills/LaserBeam.h"
#include "render/Frontend.h"

using namespace legion;

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

class BeamRenderTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ShotTemplates::RegisterAll();
        SkillTemplates::RegisterAll();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 20, 0});
        go->transform()->SetEulerAngles({90, 0, 0});  // straight down: the beam lies across the screen
        cam = go->AddComponent<engine::Camera>();
        cam->backgroundColor = Color::black();
    }
    // Lit pixels in the screen column through a world point, within 40 pixels of it.
    static int Thickness(const render::FrameImage& img, engine::Camera* cam, Vec3 at) {
        engine::Screen::SetSize(img.width, img.height);
        Vec3 p = cam->WorldToScreenPoint(at);
        int x = static_cast<int>(p.x), y0 = static_cast<int>(p.y), lit = 0;
        for (int y = y0 - 40; y <= y0 + 40; ++y) {
            Color c = img.At(x, y);
            if (c.r + c.g + c.b > 0.3f) ++lit;
        }
        return lit;
    }
    engine::Camera* cam = nullptr;
};

TEST_F(BeamRenderTest, TheVoidRayNarrowsFromItsHolderToTheUnitItMeets) {
    const engine::Prefab* tmpl = engine::Prefabs::Get("SkillBeamVoid");
    ASSERT_NE(tmpl, nullptr);
    GameObject* beam = engine::Instantiate(*tmpl, Vec3{-8, 1, 0}, engine::Quat::identity());
    beam->transform()->LookAt(Vec3{8, 1, 0});
    auto* laser = beam->GetComponent<LaserBeam>();
    ASSERT_NE(laser, nullptr);
    laser->isPlayer = true;
    // An enemy body 12 along the beam: the line ends on its collider.
    GameObject* foe = GameObject::Create("Foe");
    foe->layer = engine::layers::kEnemy;
    foe->transform()->SetPosition({4, 1, 0});
    foe->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    Step();
    EXPECT_NEAR(laser->EndPoint().x, 3.5f, 0.05f);
    render::FrameImage img = render::RenderOffscreen(640, 360);
    int nearHolder = Thickness(img, cam, {-7, 1, 0});
    int nearEnd = Thickness(img, cam, {3, 1, 0});
    int beyond = Thickness(img, cam, {6, 1, 0});
    EXPECT_GT(nearHolder, nearEnd);
    EXPECT_GT(nearEnd, 0);
    EXPECT_EQ(beyond, 0);
}

}  // namespace
#endif
