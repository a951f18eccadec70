// Offscreen rendering: world shapes through the main camera, shadows of flyers, UI on top (kept between
// frames), render-texture cameras, screenshots as PNG files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Lightmaps.h"
#include "engine/visual/RenderTexture.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/Sprite.h"
#include "engine/visual/Texture.h"
#include "fixtures/UiFixture.h"
#include "render/Frontend.h"

using namespace engine;

namespace enginetest {
namespace {

// Near: the colours of a pixel are within 0.05 of the expected ones.
::testing::AssertionResult Near(Color got, Color want, float tol = 0.05f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
        std::fabs(got.b - want.b) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// The pixels (every `step`-th one each way) where a kept frontend's next frame differs from a fresh
// frame of the same scene.
int OffFromFresh(render::Frontend& kept, int w, int h, int step) {
    kept.RenderFrame();
    render::FrameImage shown = kept.ReadPixels();
    render::FrameImage fresh = render::RenderOffscreen(w, h);
    kept.MakeCurrent();
    int off = 0;
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step) off += Near(shown.At(x, y), fresh.At(x, y), 0.02f) ? 0 : 1;
    return off;
}

class OffscreenTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 10, -10});
        go->transform()->SetEulerAngles({45, 0, 0});
        cam = go->AddComponent<Camera>();
        cam->backgroundColor = kSky;
    }
    void TearDown() override {
        UiTest::TearDown();
        Sprites::Clear();
        LightmapSettings::Clear();
    }
    ShapeRenderer* AddShape(const char* name, ShapeKind kind, Vec3 pos, Vec3 size, Color c) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        auto* s = g->AddComponent<ShapeRenderer>();
        s->kind = kind;
        s->size = size;
        s->color = c;
        return s;
    }
    static constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};
    Camera* cam = nullptr;
};

TEST_F(OffscreenTest, WorldShapesAndTheShadowOfAFlyer) {
    AddShape("Cell", ShapeKind::Quad, {0, 0, 0}, {4, 0, 4}, Color::red());
    ShapeRenderer* block = AddShape("Block", ShapeKind::Box, {6, 0, 0}, {1, 2, 1}, Color::green());
    render::FrameImage img = render::RenderOffscreen(640, 360);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    EXPECT_TRUE(Near(img.At(320, 180), Color::red()));
    EXPECT_TRUE(Near(img.At(5, 355), kSky));
    // The block's top face is drawn where its top centre projects.
    Screen::SetSize(640, 360);
    Vec3 top = cam->WorldToScreenPoint({6, 2, 0});
    Color atTop = img.At(static_cast<int>(top.x), static_cast<int>(top.y) - 2);
    EXPECT_GT(atTop.g, 0.5f);
    EXPECT_LT(atTop.r, 0.2f);
    // A flyer above the cell throws a shadow onto it, and is drawn higher up on the screen.
    ShapeRenderer* bird = AddShape("Bird", ShapeKind::Sphere, {0, 0, 0}, {1, 1, 1}, Color::white());
    bird->heightAboveGround = 4;
    block->visible = false;
    img = render::RenderOffscreen(640, 360);
    Color shadow = img.At(320, 180);
    EXPECT_TRUE(Near(shadow, {0.65f, 0, 0}, 0.08f));
    Screen::SetSize(640, 360);
    Vec3 body = cam->WorldToScreenPoint({0, 4.5f, 0});
    Color bodyPx = img.At(static_cast<int>(body.x), static_cast<int>(body.y));
    EXPECT_GT(bodyPx.g, 0.7f);
    // A block that is not visible is not drawn.
    EXPECT_FALSE(Near(img.At(static_cast<int>(top.x), static_cast<int>(top.y) - 2), Color::green(), 0.2f));
}

TEST_F(OffscreenTest, UiDrawsOnTopWithGroupsAndFills) {
    AddShape("Cell", ShapeKind::Quad, {0, 0, 0}, {20, 0, 20}, Color::red());
    // 640 wide: one canvas unit is a third of a pixel.
    canvas->Child("Corner").Anchor({0, 0}).Pivot({0, 0}).Size({300, 300}).Image(Color::green());
    canvas->Child("Faded").Anchor({1, 0}).Pivot({1, 0}).Size({300, 300}).Image(Color::white()).Group(0.5f);
    canvas->Child("Bar").Anchor({0, 1}).Pivot({0, 1}).Size({600, 60}).FilledImage(Color::black(), 0.5f);
    canvas->Child("Hidden").Size({300, 300}).Image(Color::black()).Active(false);
    render::FrameImage img = render::RenderOffscreen(640, 360);
    EXPECT_TRUE(Near(img.At(50, 50), Color::green()));
    EXPECT_TRUE(Near(img.At(590, 50), {1, 0.5f, 0.5f}));   // half white over red
    EXPECT_TRUE(Near(img.At(50, 350), Color::black()));    // the filled half of the bar
    EXPECT_FALSE(Near(img.At(150, 350), Color::black()));  // the empty half
    EXPECT_TRUE(Near(img.At(320, 180), Color::red()));     // the hidden image is not drawn
}

// The UI is kept in a layer between frames, tile by tile: whatever changes, stays or settles, each frame
// shows what a fresh frame of the same scene shows.
TEST_F(OffscreenTest, AKeptUiShowsEveryChangeAsAFreshFrameDoes) {
    AddShape("Cell", ShapeKind::Quad, {0, 0, 0}, {20, 0, 20}, Color::red());
    UiBuilder panel = canvas->Child("Panel").Anchor({0, 0}).Pivot({0, 0}).At({60, 60}).Size({900, 600});
    panel.Image(Color{0.1f, 0.1f, 0.3f, 0.6f});
    UiBuilder label = panel.Child("Label").Stretch(20, 20, 20, 20).Label("Stage 1", 90, Color::white());
    UiBuilder mover = canvas->Child("Mover").Anchor({0, 0}).Pivot({0, 0}).Size({200, 200});
    mover.Image(Color{1, 1, 0, 0.8f});
    auto* text = label.Get<Text>();
    auto* moverRect = mover.go()->GetComponent<RectTransform>();
    // One change per frame, or none (tiles settle into the layer after two still frames).
    const std::vector<std::pair<const char*, std::function<void()>>> frames = {
        {"first", [] {}},
        {"still", [] {}},
        {"still again", [] {}},
        {"new text", [&] { text->SetText("Stage 12"); }},
        {"moved",
         [&] {
             moverRect->SetAnchoredPosition({1200, 300});
         }},
        {"moved on",
         [&] {
             moverRect->SetAnchoredPosition({1300, 320});
         }},
        {"settled", [] {}},
        {"settled, kept", [] {}},
        {"panel faded",
         [&] {
             panel.Get<Image>()->color = {0.1f, 0.1f, 0.3f, 0.2f};
         }},
        {"panel hidden", [&] { panel.go()->SetActive(false); }},
        {"after", [] {}},
        {"after, kept", [] {}},
    };
    render::Frontend kept;
    ASSERT_TRUE(kept.OpenOffscreen(640, 360));
    for (const auto& [what, change] : frames) {
        change();
        EXPECT_EQ(OffFromFresh(kept, 640, 360, 2), 0) << what;
    }
    kept.Close();
}

// Over a bar that moves every frame, the still items drawn after it are kept in a second layer while
// they stay as they were: each change to them, or to what lies under them, shows as a fresh frame does.
TEST_F(OffscreenTest, StillItemsOverAMovingBarShowEveryChangeAsAFreshFrameDoes) {
    AddShape("Cell", ShapeKind::Quad, {0, 0, 0}, {20, 0, 20}, Color::red());
    UiBuilder bar = canvas->Child("Bar").Anchor({0, 0}).Pivot({0, 0}).Size({240, 60});
    bar.Image(Color{1, 1, 0, 0.9f});
    UiBuilder panel = canvas->Child("Panel").Anchor({0, 0}).Pivot({0, 0}).At({90, 90}).Size({900, 420});
    panel.Image(Color{0.1f, 0.1f, 0.3f, 0.6f});
    UiBuilder label = panel.Child("Label").Stretch(20, 20, 20, 20).Label("Wave 1", 90, Color::white());
    auto* barRect = bar.go()->GetComponent<RectTransform>();
    auto* panelRect = panel.go()->GetComponent<RectTransform>();
    GameObject* added = nullptr;
    float x = 60;
    const std::vector<std::pair<const char*, std::function<void()>>> frames = {
        {"first", [] {}},
        {"moving", [] {}},
        {"moving, panel settled", [] {}},
        {"moving, panel kept", [] {}},
        {"panel faded",
         [&] {
             panel.Get<Image>()->color = {0.1f, 0.1f, 0.3f, 0.3f};
         }},
        {"faded, settled", [] {}},
        {"faded, kept", [] {}},
        {"new text", [&] { label.Get<Text>()->SetText("Wave 12"); }},
        {"text settled", [] {}},
        {"text kept", [] {}},
        {"panel moved",
         [&] {
             panelRect->SetAnchoredPosition({150, 60});
         }},
        {"moved, settled", [] {}},
        {"moved, kept", [] {}},
        {"an item added on top",
         [&] {
             added = canvas->Child("Added")
                         .Anchor({0, 0})
                         .Pivot({0, 0})
                         .At({300, 120})
                         .Size({300, 200})
                         .Image(Color::green())
                         .go();
         }},
        {"added, settled", [] {}},
        {"added, kept", [] {}},
        {"the item removed", [&] { Destroy(added); }},
        {"removed, settled", [] {}},
        {"removed, kept", [] {}},
        {"panel hidden", [&] { panel.go()->SetActive(false); }},
        {"hidden, kept", [] {}},
        {"panel shown", [&] { panel.go()->SetActive(true); }},
        {"shown, settled", [] {}},
        {"shown, kept", [] {}},
    };
    render::Frontend kept;
    ASSERT_TRUE(kept.OpenOffscreen(640, 360));
    for (const auto& [what, change] : frames) {
        x += 7;  // the bar moves under the panel every frame
        barRect->SetAnchoredPosition({x, 150});
        change();
        EXPECT_EQ(OffFromFresh(kept, 640, 360, 2), 0) << what;
    }
    kept.Close();
}

// The kept UI draws each row of 64-pixel tiles with the items under that row: an item over several rows
// shows in all of them, whether its tiles are drawn straight, settle into the layer or come from it.
TEST_F(OffscreenTest, AnItemOverSeveralTileRowsShowsInEachOfThem) {
    // 640 by 360: one canvas unit is a third of a pixel.
    canvas->Child("Tall").Anchor({0, 0}).Pivot({0, 0}).At({60, 0}).Size({90, 1080}).Image(Color::yellow());
    // Pixels 62 to 130 from the bottom: the end of one row, a whole row, the start of a third.
    canvas->Child("Across").Anchor({0, 0}).Pivot({0, 0}).At({300, 186}).Size({90, 204}).Image(Color::green());
    struct Sample {
        int x, y;
        Color want;
        bool shown;
    };
    const std::vector<Sample> samples = {
        {35, 3, Color::yellow(), true},   {35, 100, Color::yellow(), true}, {35, 200, Color::yellow(), true},
        {35, 356, Color::yellow(), true}, {115, 63, Color::green(), true},  {115, 96, Color::green(), true},
        {115, 129, Color::green(), true}, {115, 58, Color::green(), false}, {115, 134, Color::green(), false},
    };
    render::Frontend kept;
    ASSERT_TRUE(kept.OpenOffscreen(640, 360));
    for (const char* frame : {"drawn straight", "settled into the layer", "from the layer"}) {
        kept.RenderFrame();
        render::FrameImage img = kept.ReadPixels();
        for (const Sample& s : samples)
            EXPECT_EQ(static_cast<bool>(Near(img.At(s.x, s.y), s.want)), s.shown)
                << frame << " at " << s.x << "," << s.y;
    }
    kept.Close();
}

// The ground (background and board cells) is drawn into a layer kept while nothing it is made of
// changes: each change below must show as a fresh frame shows it.
TEST_F(OffscreenTest, AKeptGroundShowsEveryChangeAsAFreshFrameDoes) {
    ShapeRenderer* cell = AddShape("Cell", ShapeKind::Quad, {0, 0, 0}, {4, 0, 4}, Color::red());
    AddShape("Other", ShapeKind::Disc, {-5, 0, 2}, {3, 0, 3}, Color::green());
    const std::vector<std::pair<const char*, std::function<void()>>> frames = {
        {"first", [] {}},
        {"still", [] {}},
        {"a new colour", [&] { cell->color = Color::yellow(); }},
        {"moved",
         [&] {
             cell->transform()->SetPosition({3, 0, 1});
         }},
        {"resized",
         [&] {
             cell->size = {6, 0, 2};
         }},
        {"turned",
         [&] {
             cell->transform()->SetEulerAngles({0, 30, 0});
         }},
        {"the camera moved",
         [&] {
             cam->transform()->SetPosition({1, 10, -10});
         }},
        {"the sky changed", [&] { cam->backgroundColor = Color::black(); }},
        {"lit", [&] { cell->lightmapIndex = 0; }},
        {"the light changed",
         [&] {
             LightmapSettings::SetTint(0, {0.3f, 0.3f, 1, 1});
         }},
        {"lowered", [&] { cell->heightAboveGround = -2; }},
        {"the far plane brought in", [&] { cam->farClipPlane = 13; }},
        {"a cell hidden", [&] { cell->visible = false; }},
        {"after", [] {}},
    };
    render::Frontend kept;
    ASSERT_TRUE(kept.OpenOffscreen(320, 180));
    for (const auto& [what, change] : frames) {
        change();
        EXPECT_EQ(OffFromFresh(kept, 320, 180, 1), 0) << what;
    }
    kept.Close();
}

TEST_F(OffscreenTest, SpritesMissingAndGenerated) {
    canvas->Child("Gem")
        .Anchor({0, 0})
        .Pivot({0, 0})
        .Size({300, 300})
        .Image(Color::white(), Sprites::Generate("TestGem", SpriteShape::Square, Color{1, 1, 0, 1}, "G"));
    canvas->Child("Missing")
        .Anchor({1, 0})
        .Pivot({1, 0})
        .Size({300, 300})
        .Image(Color::white(), Sprites::Get("NoSuchSprite"));
    EXPECT_TRUE(Sprites::Get("NoSuchSprite")->missing());
    render::FrameImage img = render::RenderOffscreen(640, 360);
    Color gem = img.At(10, 10);
    EXPECT_GT(gem.r, 0.8f);
    EXPECT_GT(gem.g, 0.8f);
    EXPECT_LT(gem.b, 0.2f);
    EXPECT_TRUE(Near(img.At(630, 10), kSky));  // a missing sprite draws nothing
}

TEST_F(OffscreenTest, SlicedSpritesKeepTheirCorners) {
    // At 1920 wide one canvas unit is one pixel. A wide button from a 64-pixel rounded sprite keeps
    // its 16-pixel corners instead of stretching them across the width.
    canvas->Child("Btn")
        .Anchor({0, 0})
        .Pivot({0, 0})
        .At({100, 100})
        .Size({600, 100})
        .Image(Color::white(), Sprites::Generate("TestRound", SpriteShape::RoundedRect, Color::green()));
    render::FrameImage img = render::RenderOffscreen(1920, 1080);
    EXPECT_TRUE(Near(img.At(101, 101), kSky));                  // the rounded corner itself
    EXPECT_TRUE(Near(img.At(125, 101), Color::green(), 0.1f));  // just past it: the stretched edge
    EXPECT_TRUE(Near(img.At(400, 150), Color::green(), 0.1f));
}

TEST_F(OffscreenTest, ScaledAndMirroredSpritesKeepTheirHalves) {
    // A picture red on its left half and blue on its right, drawn enlarged in the world, then
    // mirrored: the halves swap sides on screen.
    auto tex = std::make_shared<Texture>(0, 0, "TestHalves");
    std::vector<uint8_t> px(16 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * 16 + x) * 4];
            p[0] = x < 8 ? 255 : 0;
            p[2] = x < 8 ? 0 : 255;
            p[3] = 255;
        }
    }
    tex->SetPixels(16, 8, std::move(px));
    GameObject* g = GameObject::Create("Halves");
    g->transform()->SetPosition({0, 0, 0});
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = Sprite::FromTexture(tex, "TestHalves");
    s->size = {4, 2};
    Screen::SetSize(640, 360);  // the size the frames below are drawn at
    Vec3 left = cam->WorldToScreenPoint({-1, 1, 0}), right = cam->WorldToScreenPoint({1, 1, 0});
    for (bool mirrored : {false, true}) {
        s->flipX = mirrored;
        render::FrameImage img = render::RenderOffscreen(640, 360);
        Color l = img.At(static_cast<int>(left.x), static_cast<int>(left.y));
        Color r = img.At(static_cast<int>(right.x), static_cast<int>(right.y));
        EXPECT_TRUE(Near(l, mirrored ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1})) << "mirrored " << mirrored;
        EXPECT_TRUE(Near(r, mirrored ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1})) << "mirrored " << mirrored;
    }
}

TEST_F(OffscreenTest, CameraIntoRenderTextureShownByRawImage) {
    GameObject* pc = GameObject::Create("PortraitCamera");
    pc->transform()->SetPosition({100, 1, -5});
    auto* portrait = pc->AddComponent<Camera>();
    portrait->backgroundColor = {1, 0.5f, 0, 1};
    portrait->targetTexture = std::make_shared<RenderTexture>(64, 64);
    canvas->Child("Portrait").Anchor({0, 0}).Pivot({0, 0}).Size({300, 300}).RawImage(portrait->targetTexture);
    render::FrameImage img = render::RenderOffscreen(640, 360);
    EXPECT_TRUE(Near(img.At(50, 50), {1, 0.5f, 0}));
    EXPECT_TRUE(Near(portrait->targetTexture->GetPixel(10, 10), {1, 0.5f, 0}));
}

TEST_F(OffscreenTest, EffectsAreDrawn) {
    auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
    line->SetPositions({{-20, 0, 0}, {20, 0, 0}});
    line->startWidth = line->endWidth = 1;
    line->startColor = line->endColor = Color::yellow();
    GameObject* sparkObj = GameObject::Create("Spark");
    sparkObj->transform()->SetPosition({0, 0, 5});
    sparkObj->SetActive(false);
    auto* spark = sparkObj->AddComponent<ParticleEffect>();
    spark->burstCount = 1;
    spark->emissionRate = 0;
    spark->startSpeed = 0;
    spark->startLifetime = 10;
    spark->duration = 10;
    spark->startSize = spark->endSize = 2;
    spark->startColor = spark->endColor = Color{1, 0, 1, 1};
    sparkObj->SetActive(true);
    Frames(2);
    ASSERT_EQ(spark->particleCount(), 1);
    render::FrameImage img = render::RenderOffscreen(640, 360);
    EXPECT_TRUE(Near(img.At(320, 180), Color::yellow()));
    Screen::SetSize(640, 360);
    Vec3 s = cam->WorldToScreenPoint(spark->particles()[0].position);
    EXPECT_TRUE(Near(img.At(static_cast<int>(s.x), static_cast<int>(s.y)), {1, 0, 1}));
}

TEST_F(OffscreenTest, ScreenshotIsAReadablePng) {
    canvas->Child("Corner").Anchor({0, 0}).Pivot({0, 0}).Size({300, 300}).Image(Color::green());
    auto dir = std::filesystem::temp_directory_path() / ("legion_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(render::SaveScreenshot(path, 320, 180));
    auto tex = Sprites::LoadPng(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 320);
    EXPECT_EQ(tex->height(), 180);
    EXPECT_TRUE(Near(tex->GetPixel(5, 175), Color::green()));  // rows from the top
    EXPECT_TRUE(Near(tex->GetPixel(5, 5), kSky));
    EXPECT_FALSE(render::SaveScreenshot((dir / "no_such_dir" / "x.png").string(), 32, 32));
    std::filesystem::remove_all(dir);
    EXPECT_EQ(Screen::width(), 1920);  // the offscreen size does not stay
}

}  // namespace
}  // namespace enginetest
