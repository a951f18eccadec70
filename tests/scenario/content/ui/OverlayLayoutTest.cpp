// The shipped overlay layer: colours from the asset file, bars and labels from their templates, the number
// pool.
#include <gtest/gtest.h>

#include "content/ui/OverlayLayout.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/UnitSet.h"
#include "game/ui/OverlayHP.h"
#include "game/ui/OverlayLv.h"
#include "game/ui/UITextOverlayState.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::Vec3;

// These tests load the shipped overlay colours and build the overlay layer on a canvas with a
// camera. The fixture loads the colours first because BuildOverlayLayer takes them, together with
// the canvas and the camera, and the test then asks the layer's managers for a bar, a level label
// and a number. The managers are also reached through static instance pointers, which have to name
// the objects of the layer just built.
TEST(OverlayColorsContent, ShippedColoursLoad) {
    OverlayColors colors;
    ASSERT_TRUE(OverlayColors::Load(colors));
    EXPECT_NE(colors.criticalColor, colors.normalColor);
    EXPECT_NE(colors.magicColor, colors.normalColor);
    EXPECT_NE(colors.barPlayer, colors.barEnemy);
}

class OverlayLayoutTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(OverlayColors::Load(colors));
        GameObject* camObj = GameObject::Create("FieldCamera");
        // The camera stands at the height OverlayHP::kHeight, which puts the bar of a unit at the
        // origin in the middle of the view. The position checks depend on this.
        camObj->transform()->SetPosition(Vec3{0, OverlayHP::kHeight, -10});
        camera = camObj->AddComponent<engine::Camera>();
        canvas = engine::UiBuilder::CreateCanvas("Battle").go();
        layer = BuildOverlayLayer(canvas->transform(), camera, colors);
    }
    OverlayColors colors;
    engine::Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    OverlayLayer layer;
};

TEST_F(OverlayLayoutTest, LayerWiresItsManagersAndTemplates) {
    ASSERT_NE(layer.bars, nullptr);
    EXPECT_EQ(OverlayHPManager::instance, layer.bars);
    EXPECT_EQ(UIOverlayLv::instance, layer.labels);
    EXPECT_EQ(UIOverlayState::instance, layer.texts);
    EXPECT_EQ(layer.texts->overlayItemList.size(), size_t(UIOverlayState::kPoolSize));
    EXPECT_EQ(layer.texts->criticalColor, colors.criticalColor);

    GameObject* unit = GameObject::Create("Unit");
    // The player flag is set before the bar is made, because the bar's colour is checked straight
    // after MakeOverLayHP, with no frame between.
    unit->AddComponent<HeroStateControl>()->isPlayer = true;
    OverlayHP* bar = layer.bars->MakeOverLayHP(unit);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->sliderImg->color, colors.barPlayer);
    bar->UpdateSH(300, 1000, 200);
    EXPECT_FLOAT_EQ(bar->sliderHP->value(), 0.25f);
    EXPECT_FLOAT_EQ(bar->sliderSH->value(), 0.5f);
    Frames(3);
    engine::Canvas::SendWillRenderCanvases();  // as a drawn frame does
    // The centre of the screen is the centre of the reference overlay, whatever the screen width.
    EXPECT_NEAR(bar->transform()->localPosition().x, 960, 0.1f);
    // The overlay is 1920 units wide and its height follows the shape of the screen, so half the
    // height is 960 x height / width. On a 1920x1080 screen that is 540.
    EXPECT_NEAR(bar->transform()->localPosition().y,
                960.0f * engine::Screen::height() / engine::Screen::width(), 0.1f);

    GameObject* squad = GameObject::Create("Squad");
    auto* set = squad->AddComponent<UnitSet>();
    set->cur.lv = 4;
    set->cur.unitKeynum = 3;
    OverlayLv* label = layer.labels->MakeOverLayHP(squad);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textLv->text, "Lv. 4");

    Step();  // fresh pool items hide themselves
    layer.texts->Show("88", Vec3{}, colors.normalColor, false);
    // Nothing else has been shown yet, so the number must land in the first item of the pool.
    UITextOverlayState* first = layer.texts->overlayItemList.front().get();
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->label->text, "88");
}

}  // namespace
