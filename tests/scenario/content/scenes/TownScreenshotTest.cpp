// Screenshots of the town view: town 0 by day and town 2 by night drawn offscreen, their halls in the
// pixels and the night's light darker than the day's; with the art, a hall's picture by its grade.
#ifdef LEGION_HAVE_RENDER
#include <cstdlib>

#include "engine/camera/Camera.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/flow/Town.h"
#include "game/flow/TownLook.h"
#include "game/flow/TownManager.h"
#include "game/flow/TownRecord.h"
#include "render/Frontend.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::GameObject;

class TownScreenshotTest : public playtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        ASSERT_TRUE(Tap(Child(HomePanel(), "TownBtn")));
        Run(90);
    }
    // The mean brightness of a frame's middle (the town's ground, clear of the panels).
    static float Brightness(const render::FrameImage& f) {
        float sum = 0;
        int n = 0;
        for (int y = f.height * 2 / 5; y < f.height * 3 / 5; y += 8) {
            for (int x = f.width / 3; x < f.width * 2 / 3; x += 8) {
                engine::Color c = f.At(x, y);
                sum += c.r + c.g + c.b;
                ++n;
            }
        }
        return sum / static_cast<float>(3 * n);
    }
    // The shown town's hall drawn: its pixels change when its renderers are switched off.
    void ExpectHallDrawn(const char* shot) {
        Town* town = TownManager::instance->CurrentTown();
        TownBuilding* hall = town->BuildingAt(0);
        ASSERT_NE(hall, nullptr);
        std::vector<engine::Renderer*> shapes = hall->GetComponentsInChildren<engine::Renderer>();
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(hall->transform()->position() +
                                                                    engine::Vec3{0, 0.8f, 0});
        render::FrameImage shown = render::RenderOffscreen();
        if (const char* dir = std::getenv("LEGION_LAYOUT_SHOTS"); dir && *dir)
            render::WritePng(std::string(dir) + "/" + shot + ".png", shown);
        for (engine::Renderer* s : shapes) s->SetEnabled(false);
        render::FrameImage hidden = render::RenderOffscreen();
        for (engine::Renderer* s : shapes) s->SetEnabled(true);
        engine::Color a = shown.At(static_cast<int>(p.x), static_cast<int>(p.y));
        engine::Color b = hidden.At(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.05f) << shot;
    }
};

TEST_F(TownScreenshotTest, TheDayTownAndTheNightTownAreDrawnAndTheNightIsDarker) {
    ASSERT_EQ(TownManager::instance->curTownIdx, 0);
    ExpectHallDrawn("town0");
    float day = Brightness(render::RenderOffscreen());
    // Towns 1 and 2 opened, town 2 shown.
    SaveManager::instance->severData.remainScroll = 20;
    TownManager::instance->OpenNextTown();
    TownManager::instance->OpenNextTown();
    Run(30);
    ASSERT_EQ(TownManager::instance->curTownIdx, 2);
    ExpectHallDrawn("town2");
    float night = Brightness(render::RenderOffscreen());
    EXPECT_LT(night, day * 0.75f) << "day " << day << ", night " << night;
}

// The hall stands as the art's picture, richer every few grades and a little larger each grade; the
// villagers walk as the art's peasants.
TEST_F(TownScreenshotTest, WithTheArtTheHallsPictureGrowsRicherWithItsGrade) {
    if (!engine::Art::Available()) GTEST_SKIP() << "no art package at " << engine::Art::Root();
    Town* town = TownManager::instance->CurrentTown();
    TownBuilding* hall = town->BuildingAt(0);
    ASSERT_NE(hall, nullptr);
    auto* look = hall->GetComponent<TownBuildingLook>();
    ASSERT_TRUE(look && look->picture && look->pictures.size() >= 2);
    BuildingInfo* info = TownRecord::InfoSlot(town->curTownIdx, 0);
    ASSERT_NE(info, nullptr);
    std::vector<std::pair<int, const engine::Sprite*>> shown;
    float lastWidth = 0;
    for (int grade : {1, 2, 4, 7}) {
        info->grade = grade;
        Run(1);
        shown.emplace_back(grade, look->picture->sprite.get());
        EXPECT_GT(look->picture->size.x, lastWidth) << "grade " << grade;
        lastWidth = look->picture->size.x;
        EXPECT_FALSE(look->body->visible) << "the picture stands instead of the drawn body";
    }
    EXPECT_EQ(shown[0].second, shown[1].second) << "grades 1 and 2 share the first picture";
    EXPECT_NE(shown[1].second, shown[2].second) << "grade 4 shows the next";
    EXPECT_NE(shown[2].second, shown[3].second) << "grade 7 the one after";
    int villagers = 0;
    for (engine::SpriteRenderer* s : town->GetComponentsInChildren<engine::SpriteRenderer>())
        villagers += s->flipbook && s->animator ? 1 : 0;
    EXPECT_GT(villagers, 0) << "the villagers are the art's figures";
}

}  // namespace
#endif
