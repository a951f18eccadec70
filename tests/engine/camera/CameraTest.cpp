// Camera projection: round trips between world, screen and viewport, rays for picking, Camera::main.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/visual/RenderTexture.h"
#include "fixtures/EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Projects world points through a camera whose view is simple enough to work out by hand, then
// checks the results against known pixels, the inverse calls or a second camera. The camera stands
// 10 up and 10 back and is pitched 45 degrees down, so it looks straight at the world origin.
// Screen size is shared state that feeds the projection, so it is fixed before the camera is made
// and set back to 1920x1080 after each test.
class CameraTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 10, -10});
        go->transform()->SetEulerAngles({45, 0, 0});
        cam = go->AddComponent<Camera>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(1920, 1080);
    }
    Camera* cam = nullptr;
};

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
    GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // The untagged camera is still enabled, so a null result shows that main does not fall back to
    // it.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, LookAtPointProjectsToTheCentre) {
    Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 640, 1e-3);
    EXPECT_NEAR(s.y, 360, 1e-3);
    // The z of a screen point is its depth along the view: 10 down and 10 forward give sqrt(100 +
    // 100), about 14.14.
    EXPECT_NEAR(s.z, std::sqrt(200.0f), 1e-3);
    // Right of the look point is right on screen, farther away is higher (origin lower left).
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 3}).y, 360);
}

// A field of view changed after projecting projects as a camera made with it does, both ways.
TEST_F(CameraTest, AFieldOfViewChangedAfterUseProjectsAsAFreshCamera) {
    const Vec3 p{3, 1, 2};
    // 35 comes twice with 90 between, so going back to an earlier value is checked as well.
    for (float fov : {60.0f, 35.0f, 90.0f, 35.0f}) {
        (void)cam->WorldToScreenPoint(p);
        cam->fieldOfView = fov;
        GameObject* go = GameObject::Create("Fresh");
        go->transform()->SetPosition(cam->transform()->position());
        go->transform()->SetRotation(cam->transform()->rotation());
        auto* fresh = go->AddComponent<Camera>();
        fresh->fieldOfView = fov;
        Vec3 got = cam->WorldToScreenPoint(p), want = fresh->WorldToScreenPoint(p);
        // Compared exactly: both cameras have the same pose and settings, so the same arithmetic
        // must give the same bits.
        EXPECT_EQ(got.x, want.x) << fov;
        EXPECT_EQ(got.y, want.y) << fov;
        EXPECT_EQ(cam->ScreenToWorldPoint(got).x, fresh->ScreenToWorldPoint(want).x) << fov;
        EXPECT_EQ(cam->WorldUnitsPerPixel(10), fresh->WorldUnitsPerPixel(10)) << fov;
        Destroy(go);
    }
}

TEST_F(CameraTest, RoundTripsAndRays) {
    // All four lie in front of the camera; the nearest, (2, 3, -3), is about 9.9 deep. Perspective
    // division has no usable result for a point at depth zero.
    const Vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0.5f, 6}, {2, 3, -3}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vec3 p : points) {
            Vec3 s = cam->WorldToScreenPoint(p);
            // Works only because s carries the depth in z; x and y alone stand for a whole line of
            // points.
            Vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(Vec3::Distance(back, p), 0, 1e-3) << ortho;
            Vec3 v = cam->WorldToViewportPoint(p);
            EXPECT_NEAR(Vec3::Distance(cam->ViewportToWorldPoint(v), p), 0, 1e-3);
            // The ray through the point's pixel passes through the point.
            Ray ray = cam->ScreenPointToRay(s);
            Vec3 toP = p - ray.origin;
            // Length of toP along the ray, which is where the ray comes closest to the point if
            // the direction has unit length. The point found there must be p itself, wherever the
            // ray starts.
            float along = Vec3::Dot(toP, ray.direction);
            EXPECT_NEAR(Vec3::Distance(ray.GetPoint(along), p), 0, 1e-3);
        }
    }
}

TEST_F(CameraTest, ScreenPointRayPicksACollider) {
    GameObject* cell = GameObject::Create("Cell");
    cell->transform()->SetPosition({2, 0, 1});
    cell->AddComponent<BoxCollider>();
    Vec3 s = cam->WorldToScreenPoint({2, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(s), hit));
    EXPECT_EQ(hit.collider->gameObject(), cell);
    // A pixel near the lower left corner looks well away from the only collider, so the ray must
    // miss.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({5, 5, 0}), hit));
}

TEST_F(CameraTest, ViewportAndTargetTexture) {
    cam->rect = {0.5f, 0, 0.5f, 1};
    // The right half of a 1280 wide screen runs from 640 to 1280, so its centre is 640 + 320 =
    // 960.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 960, 1e-3);
    // Back to the full rectangle, so the next checks see the texture's size alone.
    cam->rect = {0, 0, 1, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(256, 256);
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 256, 256}));
    // The texture's size replaces the screen's: half of 256 is 128.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 128, 1e-3);
}

}  // namespace
}  // namespace enginetest
