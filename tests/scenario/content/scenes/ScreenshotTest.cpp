// Screenshots: the home screen and a battle in progress drawn offscreen, with the castle bars, the
// units on the board and the battle's stage label in the pixels.
#ifdef LEGION_HAVE_RENDER
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/flow/CastleHPUpdater.h"
#include "render/Frontend.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::Color;
using engine::GameObject;

::testing::AssertionResult Near(Color got, Color want, float tol = 0.06f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
        std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}
bool Differs(Color a, Color b) {
    return !Near(a, b, 0.02f);
}

// A new player through the first start with the heroes placed, ready on the home screen.
class ScreenshotTest : public playtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
        Run(30);
    }
    // The fill of a castle bar: drawn in its own colour at the left end (any HP left fills it).
    static void ExpectBarDrawn(const render::FrameImage& frame, engine::Slider* bar, const char* what) {
        ASSERT_NE(bar, nullptr) << what;
        ASSERT_TRUE(bar->gameObject()->activeInHierarchy()) << what;
        auto* fill = bar->fillRect.get();
        engine::Rect r = fill->ScreenRect();
        Color want = fill->gameObject()->GetComponent<engine::Image>()->color;
        EXPECT_TRUE(Near(frame.At(static_cast<int>(r.x + 4), static_cast<int>(r.y + r.height / 2)), want))
            << what;
    }
    // Where a body's figure (or, without the art, its shape) shows on screen: the middle of the picture.
    static engine::Vec3 DrawnAt(const engine::Component& model) {
        const engine::Transform& t = *model.transform();
        float lift = 0;
        if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(&model))
            lift = s->heightAboveGround + s->groundPixels * s->unitsPerPixel * t.lossyScale().y;
        return engine::Camera::main()->WorldToScreenPoint(t.position() + engine::Vec3{0, lift, 0});
    }
    // The models of a side's bodies: their figures with the art, else their shapes.
    static std::vector<engine::Component*> Models(GameObject* side) {
        std::vector<engine::Component*> out;
        if (engine::Art::Available()) {
            for (auto* s : side->GetComponentsInChildren<engine::SpriteRenderer>())
                if (s->flipbook) out.push_back(s);
        } else {
            for (auto* s : side->GetComponentsInChildren<engine::ShapeRenderer>()) out.push_back(s);
        }
        return out;
    }
    // The player's squads drawn: at the screen point of some body the pixel changes when the bodies
    // are not drawn.
    void ExpectUnitDrawn() {
        GameObject* side = LegionManager::instance->playerHeros.get();
        ASSERT_NE(side, nullptr);
        std::vector<engine::Component*> models = Models(side);
        ASSERT_FALSE(models.empty()) << "the placed squads have bodies";
        std::vector<engine::Vec3> points;
        for (engine::Component* m : models) points.push_back(DrawnAt(*m));
        render::FrameImage shown = render::RenderOffscreen();
        for (engine::Component* m : models) m->SetEnabled(false);
        render::FrameImage hidden = render::RenderOffscreen();
        for (engine::Component* m : models) m->SetEnabled(true);
        int drawn = 0;
        for (engine::Vec3 p : points) {
            int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (Differs(shown.At(x, y), hidden.At(x, y))) ++drawn;
        }
        EXPECT_GT(drawn, 0) << "of " << points.size() << " bodies";
    }
};

TEST_F(ScreenshotTest, TheHomeScreenShowsTheCastleBarsAndThePlacedSquads) {
    render::FrameImage frame = render::RenderOffscreen();
    ASSERT_EQ(frame.width, 1920);
    CastleHPUpdater* hp = CastleHPUpdater::instance;
    ASSERT_NE(hp, nullptr);
    ExpectBarDrawn(frame, hp->playerCastleHPMain ? hp->playerCastleHPMain.get() : hp->playerCastleHP.get(),
                   "player");
    ExpectUnitDrawn();
}

TEST_F(ScreenshotTest, TheRosterPanelDrawsItsHeroCards) {
    ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
    Run(30);
    auto* roster = dynamic_cast<PanelHero*>(Home()->panelBase[kPanelHeroRoster].get());
    ASSERT_TRUE(roster && roster->gameObject()->activeInHierarchy());
    GameObject* card = roster->heroPanel->transform()->GetChild(0)->gameObject();
    engine::Rect r = card->GetComponent<engine::RectTransform>()->ScreenRect();
    int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
    Color shown = render::RenderOffscreen().At(x, y);
    card->SetActive(false);
    Color hidden = render::RenderOffscreen().At(x, y);
    EXPECT_TRUE(Differs(shown, hidden)) << "the first card is drawn at " << x << ", " << y;
}

TEST_F(ScreenshotTest, ABattleInProgressShowsBothCastleBarsAndTheUnits) {
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    Run(180);
    ASSERT_FALSE(ZRGameManager::instance->panelPlayerWin->activeInHierarchy()) << "still fighting";
    render::FrameImage frame = render::RenderOffscreen();
    CastleHPUpdater* hp = CastleHPUpdater::instance;
    ExpectBarDrawn(frame, hp->playerCastleHP.get(), "player");
    ExpectBarDrawn(frame, hp->enemyCastleHP.get(), "enemy");
    ExpectUnitDrawn();
    // The stage label over the board: its glyphs change pixels inside its frame.
    GameObject* label = Child(Home()->panelBase[kPanelGame]->gameObject(), "StageFrame/StageText");
    ASSERT_TRUE(label && label->activeInHierarchy());
    engine::Rect r = label->GetComponent<engine::RectTransform>()->ScreenRect();
    label->SetActive(false);
    render::FrameImage unlabelled = render::RenderOffscreen();
    label->SetActive(true);
    int changed = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2)
            changed += Differs(frame.At(x, y), unlabelled.At(x, y)) ? 1 : 0;
    EXPECT_GT(changed, 20) << "the battle's stage label is drawn";
    EXPECT_TRUE(render::WritePng(dir_ + "/battle.png", frame));
}

}  // namespace
#endif
