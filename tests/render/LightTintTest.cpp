// The light table: a renderer's lightmap tint darkens what render/ draws of it; an index without an
// entry (and -1) draws as it always did.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/visual/Lightmaps.h"
#include "engine/visual/ShapeRenderer.h"
#include "render/Frontend.h"

namespace {

using engine::Color;
using engine::GameObject;

TEST(LightTintTest, ARenderersLightmapTintMultipliesItsColour) {
    engine::Engine eng;
    // The tint table is static and outlives the engine object, so it is emptied before and after
    // the test.
    engine::LightmapSettings::Clear();
    engine::LightmapSettings::SetTint(2, {0.5f, 0.5f, 1.0f, 1});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::black();
    cam->transform()->SetPosition({0, 10, 0});
    // The camera looks down at the ground from 10 units up. The small z part keeps the view
    // direction from being parallel to the up axis, which would leave the rotation undefined.
    cam->transform()->SetRotation(engine::Quat::LookRotation({0, -1, 0.001f}));
    auto* quad = GameObject::Create("Ground")->AddComponent<engine::ShapeRenderer>();
    quad->kind = engine::ShapeKind::Quad;
    quad->size = {40, 0.02f, 40};
    quad->color = {0.8f, 0.8f, 0.8f, 1};
    struct Case {
        int index;
        Color want;
    };
    // Entry 2 scales each channel: 0.8 x 0.5 = 0.4 for red and green, 0.8 x 1 = 0.8 for blue.
    // Indices -1 and 7 have no entry and keep 0.8.
    for (Case c : {Case{-1, {0.8f, 0.8f, 0.8f}}, Case{2, {0.4f, 0.4f, 0.8f}}, Case{7, {0.8f, 0.8f, 0.8f}}}) {
        SCOPED_TRACE(c.index);
        quad->lightmapIndex = c.index;
        render::FrameImage frame = render::RenderOffscreen(64, 64);
        // The quad is centred under the camera, so the middle pixel shows it and not the black
        // background.
        Color got = frame.At(32, 32);
        EXPECT_NEAR(got.r, c.want.r, 0.02f);
        EXPECT_NEAR(got.g, c.want.g, 0.02f);
        EXPECT_NEAR(got.b, c.want.b, 0.02f);
    }
    EXPECT_EQ(engine::LightmapSettings::Tint(-1), Color::white());
    engine::LightmapSettings::Clear();
}

}  // namespace
