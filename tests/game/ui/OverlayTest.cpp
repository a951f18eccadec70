// Unit overlays: bar values and placement through the field camera, level labels, and the combat text pool.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/UnitSet.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/OverlayHP.h"
#include "game/ui/OverlayHPManager.h"
#include "game/ui/OverlayLv.h"
#include "game/ui/UIOverlayLv.h"
#include "game/ui/UIOverlayState.h"
#include "game/ui/UITextOverlayState.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::UiBuilder;
using engine::Vec3;

// A 1280 x 720 screen, a field camera looking down +z from 10 units back at the height of a bar
// (so a unit at the origin has its bar at the screen centre), and the three overlay managers.
class OverlayTest : public enginetest::EngineTest {
  protected:
    // Builds the camera first, then the bars, the labels and the text pool, each under its own
    // child of one canvas. The templates are made in code, and their child names matter because
    // parts are looked up by name.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        GameObject* camObj = GameObject::Create("FieldCamera");
        camObj->transform()->SetPosition(Vec3{0, OverlayHP::kHeight, -10});
        camera = camObj->AddComponent<engine::Camera>();

        UiBuilder canvas = UiBuilder::CreateCanvas("Overlay");
        bars = canvas.Child("Bars",
                            [](UiBuilder& b) {
                                // Anchor and pivot sit in the lower left corner, so a bar's local
                                // position can be read directly as overlay pixels from that
                                // corner.
                                b.Anchor({0, 0}).Pivot({0, 0});
                            })
                   .go()
                   ->AddComponent<OverlayHPManager>();
        bars->curCamara = camera;
        // The sliders are created before OverlayHP is added, so they already exist when the
        // component first runs. Value() finds them by these same names.
        bars->overlayhp = engine::Prefabs::Register("TestBar", [](GameObject& root) {
            UiBuilder b = UiBuilder::Of(&root);
            b.Size({120, 16});
            b.Child("Hp", [](UiBuilder& s) { s.Slider(0, 1, 1); });
            b.Child("SH", [](UiBuilder& s) { s.Slider(0, 1, 0); });
            b.Child("Mana", [](UiBuilder& s) { s.Slider(0, 1, 0); });
            root.AddComponent<OverlayHP>();
        });
        labels = canvas.Child("Labels").go()->AddComponent<UIOverlayLv>();
        labels->overlayhp = engine::Prefabs::Register("TestLabel", [](GameObject& root) {
            UiBuilder b = UiBuilder::Of(&root);
            b.Child("LvText", [](UiBuilder& t) { t.Label("", 20); });
            b.Child("GradeText", [](UiBuilder& t) { t.Label("", 20); });
            b.Child("Items", [](UiBuilder& items) {
                for (const char* n : {"Item0", "Item1", "Item2"})
                    items.Child(n, [](UiBuilder& i) { i.Image(); });
            });
            root.AddComponent<OverlayLv>();
        });
        GameObject* textRoot = canvas.Child("Texts").go();
        textRoot->SetActive(false);  // the template item is given before the pool wakes
        item = UiBuilder::Of(textRoot)
                   .Child("Text",
                          [](UiBuilder& t) {
                              t.Group();
                              t.Child("Label", [](UiBuilder& l) { l.Label("", 20); });
                              t.Child("Icon", [](UiBuilder& i) { i.Image(); });
                          })
                   .go();
        texts = textRoot->AddComponent<UIOverlayState>();
        // Giving the template and then activating the root is the required order: the pool fills
        // itself from the template when it wakes, and the tests expect kPoolSize items right after
        // this.
        texts->rootOverlayItem = item;
        textRoot->SetActive(true);
    }
    void TearDown() override {
        // The screen size is global, so the 1920 x 1080 size is put back for the tests that
        // follow.
        engine::Screen::SetSize(1920, 1080);
        EngineTest::TearDown();
    }

    // The side is set after the component is added but before a bar is made, because the bar picks
    // its fill colour from it.
    GameObject* Unit(Vec3 pos, bool isPlayer) {
        GameObject* go = GameObject::Create("Unit");
        go->transform()->SetPosition(pos);
        go->AddComponent<HeroStateControl>()->isPlayer = isPlayer;
        return go;
    }
    // The part must name a child that carries a Slider; a wrong name is a null access here, not a
    // failed check.
    static float Value(OverlayHP* bar, const char* part) {
        return bar->transform()->Find(part)->gameObject()->GetComponent<engine::Slider>()->value();
    }

    engine::Camera* camera = nullptr;
    OverlayHPManager* bars = nullptr;
    UIOverlayLv* labels = nullptr;
    UIOverlayState* texts = nullptr;
    GameObject* item = nullptr;
};

// One row of input for UpdateSH() and the two slider values it must give.
struct BarCase {
    double curHP, maxHP, curSH;
    float expectHP, expectSH;
};

TEST_F(OverlayTest, ShieldBarShowsHitPointsAndShieldOverTheirSum) {
    OverlayHP* bar = bars->MakeOverLayHP(Unit(Vec3{}, true));
    ASSERT_NE(bar, nullptr);
    // With a shield, both bars are measured against maximum plus shield. In the first row that is
    // 1000 + 200, so the HP bar is 300 / 1200 = 0.25 and the shield bar is 600 / 1200 = 0.5. In
    // the third row the shield bar would be 1150 / 1050, so it stops at 1. The last row has a
    // maximum of zero and must give 0 rather than a division result.
    const BarCase cases[] = {
        {300, 1000, 200, 0.25f, 0.5f},           // (300 + 200 + 0.1 x 1000) / 1200
        {300, 1000, 0, 0.3f, 0.3f},              // no shield: the shield bar equals the HP bar
        {1000, 1000, 50, 1000 / 1050.0f, 1.0f},  // capped at a full bar
        {-20, 100, 0, 0, 0},                     // below zero after a hit through a shield
        {0, 0, 0, 0, 0},                         // nothing to show
    };
    for (const auto& c : cases) {
        bar->UpdateSH(c.curHP, c.maxHP, c.curSH);
        EXPECT_NEAR(Value(bar, "Hp"), c.expectHP, 1e-5f) << c.curHP << "/" << c.maxHP << "+" << c.curSH;
        EXPECT_NEAR(Value(bar, "SH"), c.expectSH, 1e-5f) << c.curHP << "/" << c.maxHP << "+" << c.curSH;
    }
    bar->UpdateHP(0);
    EXPECT_FLOAT_EQ(Value(bar, "Hp"), 0);
    EXPECT_FLOAT_EQ(Value(bar, "SH"), 0);
}

TEST_F(OverlayTest, BarFollowsItsUnitInReferencePixelsAndGoesWithIt) {
    GameObject* unit = Unit(Vec3{}, false);
    OverlayHP* bar = bars->MakeOverLayHP(unit);
    // The manager keeps the bar under its unit, so the same object must come back from the lookup.
    EXPECT_EQ(bars->overlayDic[unit].get(), bar);
    auto* fill = bar->transform()->Find("Hp/Fill Area/Fill")->gameObject()->GetComponent<engine::Image>();
    // The unit was made with isPlayer false, so its fill takes the enemy colour.
    EXPECT_EQ(fill->color, bars->enemy);
    Vec3 made = bar->transform()->localPosition();
    Frames(3);
    EXPECT_EQ(bar->transform()->localPosition(), made) << "frames that draw nothing place no bar";
    // Placement happens in this callback and not in the frame update, which is why the position
    // had not moved during the three frames above.
    engine::Canvas::SendWillRenderCanvases();  // as a drawn frame does
    // Screen point (640, 360) of a 1280-wide screen is (960, 540) in the 1920-wide overlay.
    Vec3 at = bar->transform()->localPosition();
    // The overlay is 1920 / 1280 = 1.5 times the screen, which scales all three values: 640
    // becomes 960, 360 becomes 540 and the camera distance of 10 becomes 15.
    EXPECT_NEAR(at.x, 960, 0.05f);
    EXPECT_NEAR(at.y, 540, 0.05f);
    EXPECT_NEAR(at.z, 10 * 1.5f, 0.05f);
    engine::Destroy(unit);
    // Two steps leave room for the unit to be destroyed and for its bar to be removed after it.
    Step();
    Step();
    EXPECT_EQ(bars->transform()->childCount(), 0);
}

TEST_F(OverlayTest, LevelLabelShowsTheSquadOutsideBattlesOnly) {
    GameObject* managers = GameObject::Create("Managers");
    // The label follows this manager's gameState, so the manager must exist before the frames
    // below are stepped.
    auto* game = managers->AddComponent<ZRGameManager>();
    GameObject* squad = GameObject::Create("Squad");
    auto* set = squad->AddComponent<UnitSet>();
    set->cur.lv = 7;
    set->cur.grade = 3;
    set->cur.unitKeynum = 12;
    set->isPlayer = false;
    OverlayLv* label = labels->MakeOverLayHP(squad);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textLv->text, "Lv. 7");
    EXPECT_EQ(label->textGrade->text, "3");
    EXPECT_FALSE(label->item0->gameObject()->activeSelf()) << "a stage enemy shows no items";
    EXPECT_EQ(labels->GetOverlayLv(12), label);
    // A squad rebuilt under the same hero key replaces the label.
    OverlayLv* again = labels->MakeOverLayHP(squad);
    // The lookup under key 12 moves to the new label, but the old one isn't destroyed: the checks
    // below still read it through label.
    EXPECT_EQ(labels->GetOverlayLv(12), again);
    Step();
    EXPECT_TRUE(label->gameObject()->activeSelf());
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    Step();
    EXPECT_FALSE(label->gameObject()->activeSelf());
    // This clears both the current label and the replaced one. Their objects are gone after the
    // next step, so the child count is read only then.
    labels->InitOverLay();
    Step();
    EXPECT_EQ(labels->GetOverlayLv(12), nullptr);
    EXPECT_EQ(labels->transform()->childCount(), 0);
}

TEST_F(OverlayTest, PlacedSquadMakesItsLabelButThePreviewAndSummonsDoNot) {
    // The flags are set before the first step, because UnitSet decides during that step whether to
    // make a label.
    auto squad = [](int key, bool isPrev, bool isSpawn) {
        GameObject* go = GameObject::Create("Squad");
        auto* set = go->AddComponent<UnitSet>();
        set->cur.unitKeynum = key;
        set->isPrev = isPrev;
        set->isSpawn = isSpawn;
        return set;
    };
    UnitSet* placed = squad(1, false, false);
    UnitSet* preview = squad(2, true, false);
    UnitSet* summoned = squad(3, false, true);
    // No test code calls MakeOverLayHP() here; the label has to come from the squad's own first
    // frame.
    Step();
    ASSERT_NE(placed->overLv.get(), nullptr);
    EXPECT_EQ(labels->GetOverlayLv(1), placed->overLv.get());
    EXPECT_EQ(preview->overLv.get(), nullptr);
    EXPECT_EQ(summoned->overLv.get(), nullptr);
    EXPECT_EQ(labels->GetOverlayLv(2), nullptr);
}

TEST_F(OverlayTest, CombatTextPoolReusesFreeItemsAndGrowsOnlyWhenAllShow) {
    ASSERT_EQ(texts->overlayItemList.size(), size_t(UIOverlayState::kPoolSize));
    Step();  // new items hide themselves on their first step
    // No time passes between these calls, so no item can fade and each call has to take a
    // different one.
    for (int i = 0; i < UIOverlayState::kPoolSize; ++i) texts->Show("12", Vec3{}, texts->normalColor, false);
    EXPECT_EQ(texts->overlayItemList.size(), size_t(UIOverlayState::kPoolSize));
    // With all items showing, the pool must add exactly one, and the new one goes to the back of
    // the list.
    texts->Show("999", Vec3{}, texts->criticalColor, true);
    ASSERT_EQ(texts->overlayItemList.size(), size_t(UIOverlayState::kPoolSize) + 1);
    UITextOverlayState* big = texts->overlayItemList.back().get();
    EXPECT_EQ(big->label->text, "999");
    // A large number is drawn at one and a half times the template's size of 20.
    EXPECT_EQ(big->label->fontSize, 30);
    EXPECT_EQ(big->label->color, texts->criticalColor);
    // A drawn frame places a showing number over its point, below the bar height the camera sits at.
    engine::Canvas::SendWillRenderCanvases();
    Vec3 at = big->transform()->localPosition();
    EXPECT_NEAR(at.x, 960, 0.05f);
    // The number starts about 0.6 above its point, which is lower than the bar height at the
    // screen centre, so it must land under 540.
    EXPECT_LT(at.y, 540);
    EXPECT_GT(at.y, 0);

    UITextOverlayState* first = texts->overlayItemList.front().get();
    // No frame has been stepped since the Show() calls, so times measured from t0 are also the age
    // of the first item.
    float t0 = engine::Time::time();
    while (engine::Time::time() < t0 + 1.2f) Step();
    EXPECT_FLOAT_EQ(first->canvasG->alpha, 1);
    // After 1.2 s at half a unit per second the number has risen about 0.6 from its start near
    // 0.6. The bound uses 1.1 s, giving 1.15, to allow for frame rounding.
    EXPECT_GT(first->targetPos.y, 0.6f + 0.5f * 1.1f) << "it rises half a unit per second";
    while (engine::Time::time() < t0 + 1.4f) Step();
    // The number is fully opaque at 1.2 s, partly faded at 1.4 s and hidden by 1.55 s.
    EXPECT_GT(first->canvasG->alpha, 0);
    EXPECT_LT(first->canvasG->alpha, 1);
    while (engine::Time::time() < t0 + 1.55f) Step();
    EXPECT_FALSE(first->IsActive());

    // Free again: the next number takes the first item and the pool does not grow.
    texts->Show("Dodge", Vec3{}, texts->dodgeColor, false);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->label->text, "Dodge");
    EXPECT_EQ(first->label->fontSize, 20);
    EXPECT_EQ(texts->overlayItemList.size(), size_t(UIOverlayState::kPoolSize) + 1);
}

// A number shown in an item that showed another before starts clean: its own text, size and colour, no
// picture, fully opaque at its own point with its whole show time ahead and its normal scale, whatever
// the earlier number was.
TEST_F(OverlayTest, ReusedCombatTextItemStartsClean) {
    // What the item showed before it is reused; each variant leaves different state behind that
    // Show() has to reset.
    struct Earlier {
        const char* what;
        bool large;
        bool picture;
    };
    const Earlier cases[] = {{"a plain number", false, false},
                             {"a large critical number", true, false},
                             {"a number with a picture", false, true}};
    Step();  // new items hide themselves on their first step
    for (const Earlier& c : cases) {
        SCOPED_TRACE(c.what);
        UITextOverlayState* first = texts->overlayItemList.front().get();
        // Each round ends by waiting for the item to fade, so the first item is free again here
        // and the pool picks it.
        ASSERT_FALSE(first->IsActive());
        if (c.picture) {
            // The sprite is null, yet the picture object still has to be switched on, which is the
            // state the reuse must undo.
            texts->ShowImg("7", nullptr, Vec3{3, 0, 0}, texts->magicColor, c.large);
        } else {
            texts->Show("777", Vec3{3, 0, 0}, c.large ? texts->criticalColor : texts->slowColor, c.large);
        }
        ASSERT_TRUE(first->IsActive());
        EXPECT_EQ(first->image->gameObject()->activeSelf(), c.picture);
        float t0 = engine::Time::time();
        while (first->IsActive() && engine::Time::time() < t0 + 2) Step();
        ASSERT_FALSE(first->IsActive()) << "it faded out";

        // The point differs from the earlier one in x and z, so a position left over from the
        // first number would be noticed.
        texts->Show("5", Vec3{-2, 0, 1}, texts->normalColor, false);
        ASSERT_TRUE(first->IsActive()) << "the free first item is reused";
        EXPECT_EQ(first->label->text, "5");
        EXPECT_EQ(first->label->fontSize, 20);
        EXPECT_EQ(first->label->color, texts->normalColor);
        EXPECT_FALSE(first->image->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(first->canvasG->alpha, 1);
        EXPECT_NEAR(first->targetPos.x, -2, 1e-5f);
        EXPECT_NEAR(first->targetPos.z, 1, 1e-5f);
        // A new number starts near 0.6. An item that kept its old height would be well above 0.7
        // after a full show time of rising.
        EXPECT_LT(first->targetPos.y, 0.7f);
        EXPECT_FLOAT_EQ(first->duration, UITextOverlayState::kShowTime);
        Vec3 scale = first->transform()->localScale();
        EXPECT_NEAR(Vec3::Distance(scale, Vec3{1, 1, 1}), 0, 1e-5f);
        // Being visible and opaque after 1.2 s proves that the show time was restarted and not
        // just continued.
        float t1 = engine::Time::time();
        while (engine::Time::time() < t1 + 1.2f) Step();
        EXPECT_TRUE(first->IsActive());
        EXPECT_FLOAT_EQ(first->canvasG->alpha, 1);
        while (first->IsActive() && engine::Time::time() < t1 + 2) Step();
    }
}

// What the pool's search must find: the first item that is neither gone nor showing (-1: none, it grows).
int FirstFreeByScan(const UIOverlayState& pool) {
    for (size_t i = 0; i < pool.overlayItemList.size(); ++i) {
        const UITextOverlayState* it = pool.overlayItemList[i].get();
        // An entry becomes null once its object is destroyed but keeps its place, so the indices
        // of later items don't shift.
        if (it && !it->IsActive()) return static_cast<int>(i);
    }
    return -1;
}

// The steps a case can be made of; the test runs them in order against one pool.
enum class Do { Show, Wait, HideItem, DestroyItem, HideCanvas, ShowCanvas };
struct PoolOp {
    Do what;
    float arg = 0;  // numbers shown, seconds waited, or the item's index
};
// A named list of steps. The name becomes part of the test's name.
struct PoolCase {
    const char* name;
    std::vector<PoolOp> ops;
};

// OverlayTest's SetUp() runs for every case, so each starts with a fresh, full pool.
class CombatTextPoolTest : public OverlayTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(CombatTextPoolTest, EachNumberTakesTheFirstFreeItemAsAFullScanWould) {
    Step();  // new items hide themselves on their first step
    int shown = 0;
    for (const PoolOp& op : GetParam().ops) {
        switch (op.what) {
            case Do::Show:
                for (int n = 0; n < static_cast<int>(op.arg); ++n) {
                    // The scan must run before Show(), since the call changes which items are
                    // free.
                    int expected = FirstFreeByScan(*texts);
                    // Each number has its own text, so the text alone tells which item received
                    // it.
                    std::string msg = std::to_string(++shown);
                    texts->Show(msg, Vec3{}, texts->normalColor, false);
                    // When nothing was free, the pool has grown by one during Show(), so the size
                    // is read afterwards and the expected item is the last one.
                    size_t at =
                        expected >= 0 ? static_cast<size_t>(expected) : texts->overlayItemList.size() - 1;
                    UITextOverlayState* it = texts->overlayItemList[at].get();
                    ASSERT_NE(it, nullptr);
                    // This must hold even while the canvas is hidden, so an item counts as showing
                    // by its own state and not by whether it can be seen.
                    EXPECT_TRUE(it->IsActive());
                    EXPECT_EQ(it->label->text, msg) << "number " << msg << " belongs in item " << at;
                }
                break;
            case Do::Wait: {
                float t0 = engine::Time::time();
                while (engine::Time::time() < t0 + op.arg) Step();
                break;
            }
            case Do::HideItem:
                // The item is hidden behind the pool's back, without its own fade, and the search
                // must still notice that it is free.
                texts->overlayItemList[static_cast<size_t>(op.arg)]->gameObject()->SetActive(false);
                break;
            case Do::DestroyItem:
                engine::Destroy(texts->overlayItemList[static_cast<size_t>(op.arg)]->gameObject());
                // The step lets the destruction take effect, so that the entry reads as null
                // before the next number is shown.
                Step();
                break;
            case Do::HideCanvas:
            case Do::ShowCanvas:
                // Hiding the canvas above the pool leaves the items' own active flags alone.
                texts->transform()->parent()->gameObject()->SetActive(op.what == Do::ShowCanvas);
                break;
        }
    }
}

// In the fade case, items 0 to 4 are 1.7 s old at the third Show and free, while 5 to 7 are 1.2 s
// old and still up, so the four numbers take 0 to 3. After another 0.5 s, 5 to 7 are free too, and
// six numbers take 4 to 9. With items 4 and 7 hidden by hand, three numbers take 4, 7 and 10. With
// item 1 destroyed, the last three numbers take 0, 2 and 3.
const PoolCase kPoolCases[] = {
    {"FillsThenGrows", {{Do::Show, 31}, {Do::Show, 2}}},
    {"FadesFreeTheEarliestFirst",
     {{Do::Show, 5},
      {Do::Wait, 0.5f},
      {Do::Show, 3},
      {Do::Wait, 1.2f},
      {Do::Show, 4},
      {Do::Wait, 0.5f},
      {Do::Show, 6}}},
    {"ItemsHiddenByHand", {{Do::Show, 10}, {Do::HideItem, 4}, {Do::HideItem, 7}, {Do::Show, 3}}},
    {"DestroyedItemPassedOver",
     {{Do::Show, 3}, {Do::DestroyItem, 1}, {Do::Show, 2}, {Do::Wait, 1.6f}, {Do::Show, 3}}},
    {"ShownWhileTheCanvasIsHidden",
     {{Do::Show, 4}, {Do::HideCanvas}, {Do::Show, 2}, {Do::ShowCanvas}, {Do::Wait, 1.6f}, {Do::Show, 3}}},
    {"GrownItemsFreeToo",
     {{Do::Show, 33}, {Do::Wait, 1.6f}, {Do::Show, 2}, {Do::HideItem, 31}, {Do::Show, 2}}},
};
INSTANTIATE_TEST_SUITE_P(Patterns, CombatTextPoolTest, ::testing::ValuesIn(kPoolCases),
                         [](const ::testing::TestParamInfo<PoolCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so case names are written without spaces.
                             return std::string(i.param.name);
                         });

}  // namespace
